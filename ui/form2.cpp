#include "ui/form2.h"

#include "desktop/desktop.h"

#include <QAction>
#include <QMenu>

#include <utility>

namespace drevalo {

namespace {

struct ItemDesign {
    const char* name;
    const char* caption; // UTF-8, marked for translation in the context of Form2's tr()
    const char* description;
};

constexpr std::array<ItemDesign, 3> kItems{{
    {"a", QT_TRANSLATE_NOOP("drevalo::Form2", "数据一"), "Copy the size in GB"},
    {"b", QT_TRANSLATE_NOOP("drevalo::Form2", "数据二"), "Copy the FAT32 size in MB"},
    {"c", QT_TRANSLATE_NOOP("drevalo::Form2", "数据三"), "Copy the NTFS size in MB"},
}};

} // namespace

Form2::Form2(std::function<QString(int)> fieldText, desktop::Desktop& desktop)
    : QWidget(nullptr), fieldText_(std::move(fieldText)), desktop_(desktop), s_(new QMenu(this)) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Form2"));
    // Hidden for good: it must never be what keeps the program running.
    setAttribute(Qt::WA_QuitOnClose, false);

    s_->setObjectName(QStringLiteral("s"));
    s_->setTitle(QStringLiteral("s"));
    s_->setAccessibleName(QStringLiteral("Copy"));
    for (int i = 0; i < 3; ++i) {
        const ItemDesign& design = kItems[static_cast<std::size_t>(i)];
        QAction* action = s_->addAction(tr(design.caption));
        action->setObjectName(QString::fromLatin1(design.name));
        action->setToolTip(QString::fromLatin1(design.description));
        action->setStatusTip(QString::fromLatin1(design.description));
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
