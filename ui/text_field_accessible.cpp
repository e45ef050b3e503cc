// TextField as assistive technology (AT-SPI) sees it and hears of it. Qt's own interface for a
// line edit writes any text straight in, past read-only, the length limit and the field's
// reports. Here a locked field offers no editing at all, and the size field's edits go the
// user's way: a text goes in as a paste does (in place of the selection, cut to whole characters
// that fit, one undo step), a deletion as Delete on a selection.

#include "ui/text_field.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>

namespace drevalo {
namespace {

// Reaches the field through its public members only.
class AccessibleTextField final : public QAccessibleWidget,
                                  public QAccessibleTextInterface,
                                  public QAccessibleEditableTextInterface {
public:
    explicit AccessibleTextField(TextField* field)
        : QAccessibleWidget(field, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        // A locked field offers no editing, so a client is told so instead of a success.
        if (type == QAccessible::EditableTextInterface && !Field()->isReadOnly()) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = Field()->isReadOnly();
        state.editable = !Field()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text type) const override {
        return type == QAccessible::Value ? Field()->text() : QAccessibleWidget::text(type);
    }

    // The value written by a client without the editing interface (Qt's fallback for one).
    void setText(QAccessible::Text type, const QString& text) override {
        if (type == QAccessible::Value) {
            replaceText(0, characterCount(), text);
        } else {
            QAccessibleWidget::setText(type, text);
        }
    }

    // QAccessibleTextInterface
    void selection(int index, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (index == 0 && Field()->hasSelectedText()) {
            *startOffset = Field()->selectionStart();
            *endOffset = Field()->selectionEnd();
        }
    }
    int selectionCount() const override { return Field()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int index) override {
        if (index == 0) {
            Field()->deselect();
        }
    }
    void setSelection(int index, int startOffset, int endOffset) override {
        if (index == 0) {
            Field()->setSelection(startOffset, endOffset - startOffset);
        }
    }
    int cursorPosition() const override { return Field()->cursorPosition(); }
    void setCursorPosition(int position) override { Field()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override {
        return Field()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Field()->text().size()); }
    QRect characterRect(int offset) const override {
        // From the font and the field's alignment: QLineEdit keeps its layout to itself.
        const TextField* field = Field();
        const QString text = field->text();
        if (offset < 0 || offset >= text.size()) {
            return {};
        }
        const QFontMetrics metrics = field->fontMetrics();
        const QRect box = field->contentsRect();
        const int whole = metrics.horizontalAdvance(text);
        int left = box.left() + 2;
        if (field->alignment() & Qt::AlignRight) {
            left = box.right() - 2 - whole;
        } else if (field->alignment() & Qt::AlignHCenter) {
            left = box.center().x() - whole / 2;
        }
        const QRect character(left + metrics.horizontalAdvance(text.left(offset)), box.top(),
                              metrics.horizontalAdvance(text.mid(offset, 1)), box.height());
        return {field->mapToGlobal(character.topLeft()), character.size()};
    }
    int offsetAtPoint(const QPoint& point) const override {
        return Field()->cursorPositionAt(Field()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override {
        Field()->setCursorPosition(endIndex);
        Field()->setCursorPosition(startIndex);
    }
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    // QAccessibleEditableTextInterface: the user's own edit paths.
    void deleteText(int startOffset, int endOffset) override {
        if (Field()->isReadOnly() || endOffset <= startOffset) {
            return;
        }
        Field()->setSelection(startOffset, endOffset - startOffset);
        Field()->del();
    }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        TextField* field = Field();
        if (field->isReadOnly()) {
            return;
        }
        if (endOffset > startOffset) {
            field->setSelection(startOffset, endOffset - startOffset);
        } else {
            field->setCursorPosition(startOffset);
        }
        field->PasteText(text);
    }

private:
    TextField* Field() const { return static_cast<TextField*>(widget()); }
};

QAccessibleInterface* FieldInterface(const QString& className, QObject* object) {
    if (className == QLatin1String(TextField::staticMetaObject.className())) {
        if (auto* field = qobject_cast<TextField*>(object)) {
            return new AccessibleTextField(field);
        }
    }
    return nullptr;
}

// The field whose selection is changed without a word to assistive technology, and the update
// handler that was there before; Qt knows no handler in the usual case.
QObject* unnoticedSelection = nullptr;
QAccessible::UpdateHandler previousHandler = nullptr;

void PassOnUnlessUnnoticed(QAccessibleEvent* event) {
    if (event->type() == QAccessible::TextSelectionChanged &&
        event->object() == unnoticedSelection) {
        return;
    }
    if (previousHandler != nullptr) {
        previousHandler(event);
        return;
    }
    // Qt hands an event to the platform's bridge (AT-SPI) while no handler is installed.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&PassOnUnlessUnnoticed);
}

} // namespace

void TextField::WithoutSelectionNotice(const std::function<void()>& change) {
    if (!QAccessible::isActive() || unnoticedSelection != nullptr) {
        change();
        return;
    }
    unnoticedSelection = this;
    previousHandler = QAccessible::installUpdateHandler(&PassOnUnlessUnnoticed);
    change();
    QAccessible::installUpdateHandler(previousHandler);
    previousHandler = nullptr;
    unnoticedSelection = nullptr;
}

void TextField::InstallAccessibleInterface() {
    static const bool installed = (QAccessible::installFactory(&FieldInterface), true);
    (void)installed;
}

} // namespace drevalo
