#pragma once

// The window's single-line text field, TextField. Its members are written in one file per job:
// text_field.cpp (what it shows and reports, its font), text_field_typing.cpp (keys and input
// methods through the KeyPress filter), text_field_paste.cpp (and drops), text_field_menu.cpp (the
// edit menu), text_field_selection.cpp (the kept selection and its colours), text_field_caret.cpp,
// text_field_accessible.cpp (the field as assistive technology sees and edits it).

#include "desktop/desktop.h"
#include "desktop/selection.h"

#include <QFont>
#include <QLineEdit>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

class QKeyEvent;
class QInputMethodEvent;
class QMenu;
class QTimer;

namespace drevalo {

// One of the window's single-line text fields (Text1(0) to Text1(2)). It behaves like the
// edit control of the design: every typed character passes a KeyPress filter that may keep it,
// swap it or swallow it; editing keys, the context menu, middle-click paste and drops work as
// usual. The field reports the user's own edits and caret moves, and shows texts and
// selections written into it without reporting them back.
class TextField : public QLineEdit {
    Q_OBJECT

public:
    // Receives a character code and returns the code the field gets, 0 for none.
    using KeyPressFilter = std::function<std::int16_t(std::int16_t)>;

    // The clipboard and the primary selection are read through `desktop`, with a deadline.
    TextField(int index, QWidget* parent = nullptr,
              desktop::Desktop& desktop = desktop::SystemDesktop());

    int Index() const { return index_; }

    void SetKeyPressFilter(KeyPressFilter filter) { filter_ = std::move(filter); }

    // The most characters the user's own edits may leave in the field; a paste is cut to fit.
    // A text shown by the program is shown whole, as an edit control takes it.
    void SetDesignMaxLength(int length);
    int DesignMaxLength() const { return designMaxLength_; }

    // The font the field draws with, as the design gives it. While the font holds every
    // character of the text (and of any text being composed) the field draws with it unmerged:
    // that spares Qt's fallback search at start and shares one font engine with the captions of
    // the same face. Once a character is missing, fallback fonts are merged in, so nothing
    // shows as a box.
    void SetDesignFont(const QFont& font);

    // Show a text or a selection. In a read-only field a text is shown from its start, the
    // caret before it. Each writes only when it differs from what is shown, so an unchanged
    // state costs nothing and the caret, selection direction and undo stay put.
    void ShowText(const QString& text);
    // The text colour; written only when it differs, so an unchanged colour repaints nothing.
    void ShowTextColor(const QColor& color);
    void ShowSelection(int start, int length);

    // The selection as start and length; the caret position with length 0 when nothing is
    // selected.
    int SelectionFrom() const;
    int SelectionCount() const;

    // Puts `text` in place of the selection as a paste does: cut to the whole characters that
    // fit, one undo step of its own, reported as the user's edit; nothing in a read-only field.
    // The paths of the edit menu's Paste and of edits through assistive technology
    // (text_field_accessible.cpp).
    void PasteText(const QString& text);

    // The usual edit menu, without the key hints (Ctrl+V and the like) that this field ignores.
    // It is built as Qt's own, in Qt's words (so in the desktop's language wherever Qt is
    // translated), but the clipboard is asked with a deadline: Paste is disabled when there
    // is no text or its owner does not answer in time.
    QMenu* CreateEditMenu();

    // How long a paste, a middle click or the edit menu waits for the clipboard's owner.
    static constexpr std::chrono::milliseconds kClipboardDeadline = desktop::kPasteDeadline;

signals:
    // The user changed the text through the field itself (typing, backspace, delete, cut,
    // paste, drop, undo).
    void Edited(int index, const QString& text);
    // The user moved the caret or changed the selection.
    void SelectionMoved(int index, int start, int length);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // text_field.cpp
    void ReportSelection();
    void FitFontTo(const QString& text, const QString& preedit = {});
    // text_field_typing.cpp: lets the field act on a character code that the filter passed, as
    // the edit control does.
    void ReceiveCharacter(std::int16_t code, const QKeyEvent& original);
    std::int16_t Filter(std::int16_t code) const;
    // text_field_paste.cpp: a paste of the clipboard or of the primary selection, as QLineEdit's
    // own but with the deadline; nothing happens when the owner does not answer.
    void PasteFrom(desktop::Selection which);
    void SeparateUndoStep();
    // The selection onto the clipboard through the desktop, as QLineEdit's copy and cut do
    // through Qt's clipboard; the cut then deletes it (nothing in a read-only field). Nothing
    // without a selection.
    void CopySelection();
    void CutSelection();
    // text_field_selection.cpp: the selection's colours: the palette's while the field has the
    // focus; otherwise the field's own text on its own background, so a kept selection shows as
    // plain text.
    void ShowSelectionColours();
    QPalette WithSelectionColours(QPalette colours) const;
    // text_field_accessible.cpp: edits through assistive technology take the user's paths
    // (PasteText, Delete) and keep a locked field as it is.
    static void InstallAccessibleInterface();
    // Runs `change` telling assistive technology nothing of this field's selection.
    void WithoutSelectionNotice(const std::function<void()>& change);

    // text_field_caret.cpp: the caret of a read-only field, which QLineEdit does not draw.
    void ConnectCaret();
    void RestartCaret();

    int index_;
    desktop::Desktop& desktop_;
    int designMaxLength_ = 32767;
    KeyPressFilter filter_;
    bool showing_ = false;              // writing a shown state: not the user's doing
    QString announced_;                 // the text as of the last textChanged
    bool selectionHeld_ = false;        // a caret move waits for the edit that made it
    std::optional<QFont> designFont_;   // merges fallback fonts; none given: the field's own
    QFont unmergedFont_;                // the design font alone
    std::optional<bool> unmergedInUse_; // which of the two is set; none yet
    bool focused_ = false;              // has the focus, or lent it to a popup
    bool colouring_ = false;            // setting the selection's colours
    QTimer* caretBlink_ = nullptr;
    bool caretOn_ = false;
};

} // namespace drevalo
