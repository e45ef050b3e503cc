#pragma once

// Form1, the main window.

#include "core/size_fields.h"
#include "desktop/desktop.h"
#include "ui/form1_design.h"
#include "ui/form2.h"
#include "ui/text_field.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class QTimer;

namespace drevalo {

class iButton;
class AccessibleNotice;

// The main window: a fixed, borderless panel built from its design table, with the three
// fields bound to SizeFields, the keypad, clear and copy buttons, the minimize and close
// buttons, the link label and the poll timer that colours the FAT32 field and switches the
// copy items.
class Form1 : public QWidget {
    Q_OBJECT

public:
    // Everything the window, its menu and its buttons ask of the desktop goes to `desktop`,
    // which must outlive the window.
    explicit Form1(char16_t decimalSeparator = u'.',
                   desktop::Desktop& desktop = desktop::SystemDesktop());
    ~Form1() override;

    // The web page the link opens, fixed when the program was built.
    static QString LinkAddress();
    // What a screen reader hears of the size field holding `sizeText`, in the window's language.
    static QString SizeAnnouncement(const QString& sizeText);

    SizeFields& Fields() { return sizeFields_; }
    TextField* Text1(int index) const { return text1_[static_cast<std::size_t>(index)]; }
    // iButtonN, N as the design table numbers the buttons; null for a number it has not.
    iButton* Button(int number) const;
    QWidget* Label1() const { return label1_; } // the link
    QTimer* Timer1() const { return timer1_; }

    // Null until the copy menu is first needed.
    Form2* ExistingForm2() const { return form2_.get(); }
    Form2* EnsureForm2();

    // Where the copy menu opens, in this window's logical pixels: the copy button's bottom
    // left corner.
    QPoint CopyMenuPoint() const;

    // Event handlers of the window's controls.
    void Timer1_Timer();
    void iButton13_Click();
    void Label1_Click();

    // Centres the window on its screen the first time it is shown, before it is mapped, so the
    // window manager and Qt agree on its place from the start; on a screen too small for it, its
    // top-left corner is kept in the screen's available area.
    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    iButton& CreateButton(const design::Control& control);
    TextField& CreateField(const design::Control& control);
    void CreateLabel(const design::Control& control);
    void CreateLink(const design::Control& control);
    void OnButtonClick(int number);
    // Makes the fields show what SizeFields holds; writes only what differs.
    void ShowFields();
    void ShowField(int index);
    // Tells a screen reader the size field's text after a keypad key or Clear, whose focus is
    // on the button: typing in the field is echoed by the screen reader itself.
    void AnnounceSize();

    SizeFields sizeFields_;
    desktop::Desktop& desktop_;
    QImage background_; // for the device pixel ratio below, picked when painting
    qreal backgroundRatio_ = 0;
    QTimer* timer1_ = nullptr;
    std::array<TextField*, SizeFields::kFieldCount> text1_{};
    std::array<std::unique_ptr<iButton>, design::kButtonSlots> buttons_; // by number
    QWidget* label1_ = nullptr;                                          // the link
    std::unique_ptr<Form2> form2_;
    QString fat32Description_; // the FAT32 field's accessible description while not red
    AccessibleNotice* fat32Notice_ = nullptr; // announces the red value
    AccessibleNotice* sizeNotice_ = nullptr;  // the size after a keypad key or Clear, Qt < 6.8
    bool centred_ = false;

    // A move of the window by a press on its background, from the press to the release of the
    // button that began it.
    struct WindowMove {
        Qt::MouseButton button = Qt::NoButton; // none: no move under way
        QPoint pointerFrom;                    // global, at the press
        QPoint windowFrom;
        bool ours = false; // moved here, not by the window manager
    };
    WindowMove move_;

    // What the last poll tick showed. A tick that finds the same reads nothing but the
    // calculator: it runs a hundred times a second, and reading palettes and menu items back
    // would be the larger part of the window's idle cost. Forgotten whenever what it showed may
    // have changed under it: a palette change of the FAT32 field (its own, or the window's
    // or the application's reaching it), of the window or of the application (the
    // window-text colour is the system's), or a change of a copy item. So a tick after any
    // of those writes again, and nobody can tell the memory from writing every tick.
    struct TickShown {
        bool overFat32Limit;
        bool canCopy;
        bool operator==(const TickShown&) const = default;
    };
    std::optional<TickShown> tickShown_;
};

} // namespace drevalo
