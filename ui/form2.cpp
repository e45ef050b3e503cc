// Form2, the hidden host of the copy menu (form2.h).
#include "ui/form2.h"

#include "desktop/desktop.h"
#include "ui/copy_menu_accessible.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>

#include <array>
#include <utility>

namespace drevalo {

namespace {

struct ItemDesign {
    const char* name;
    // UTF-8, marked for translation in the context of Form2's tr().
    const char* caption;
    const char* description;
};

// By the index of the field an item copies.
constexpr auto kItems = std::to_array<ItemDesign>({
    {"a", QT_TRANSLATE_NOOP("drevalo::Form2", "数据一"),
     QT_TRANSLATE_NOOP("drevalo::Form2", "复制分区大小（GB）")},
    {"b", QT_TRANSLATE_NOOP("drevalo::Form2", "数据二"),
     QT_TRANSLATE_NOOP("drevalo::Form2", "复制 FAT32 大小（MB）")},
    {"c", QT_TRANSLATE_NOOP("drevalo::Form2", "数据三"),
     QT_TRANSLATE_NOOP("drevalo::Form2", "复制 NTFS 大小（MB）")},
});
static_assert(kItems.size() == SizeFields::kFieldCount,
              "kItems: each field of SizeFields (kFieldCount) needs exactly one copy item");

// What assistive technology calls the menu: what it does, as the copy button says.
constexpr const char* kMenuName = QT_TRANSLATE_NOOP("drevalo::Form2", "复制");

// The menu's items react to the left button only; QMenu's would take any button's release.
class LeftButtonMenu final : public QMenu {
public:
    using QMenu::QMenu;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // A press of another button outside still dismisses the menu, as QMenu's does.
        if (event->button() != Qt::LeftButton && rect().contains(event->position().toPoint())) {
            event->accept();
            return;
        }
        QMenu::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) {
            event->accept();
            return;
        }
        QMenu::mouseReleaseEvent(event);
    }
};

} // namespace

Form2::Form2(std::function<QString(int)> fieldText, desktop::Desktop& desktop)
    : QWidget(nullptr), fieldText_(std::move(fieldText)), desktop_(desktop),
      s_(new LeftButtonMenu(this)) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Form2"));
    // Hidden for good: it must never be what keeps the program running.
    setAttribute(Qt::WA_QuitOnClose, false);

    s_->setObjectName(QStringLiteral("s"));
    s_->setTitle(QStringLiteral("s"));
    s_->setAccessibleName(tr(kMenuName));
    for (int i = 0; i < SizeFields::kFieldCount; ++i) {
        const ItemDesign& design = kItems[static_cast<std::size_t>(i)];
        QAction* action = s_->addAction(tr(design.caption));
        action->setObjectName(QString::fromLatin1(design.name));
        action->setToolTip(tr(design.description));
        action->setStatusTip(action->toolTip());
        GiveMenuItemDescription(action); // the caption alone does not say what is copied
        // Chosen by a click or a key, the menu has closed before the item triggers; chosen by
        // assistive technology (its press action triggers the item alone), it is closed here,
        // as a click would have, so the menu's loop ends.
        connect(action, &QAction::triggered, s_, [this] {
            if (s_->isVisible()) {
                s_->hide();
            }
        });
        connect(action, &QAction::triggered, this, [this, i] { CopyField(i); });
        items_[static_cast<std::size_t>(i)] = action;
    }
}

Form2::~Form2() = default;

void Form2::CopyField(int index) {
    // The text as the field shows it; a clipboard that cannot be taken changes nothing else.
    desktop_.PutClipboardText(fieldText_ ? fieldText_(index) : QString());
}

} // namespace drevalo
