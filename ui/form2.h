#pragma once

// Form2, the hidden window that hosts the copy menu.

#include "core/size_fields.h"
#include "desktop/desktop.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class QAction;
class QMenu;

namespace drevalo {

// The hidden window that hosts the copy menu: one menu `s` with one item per field of
// SizeFields, `a`, `b`, `c`, each putting its field of the main window on the clipboard. It is
// never shown.
class Form2 : public QWidget {
    Q_OBJECT

public:
    // fieldText(i) gives the text field i shows at that moment; the items put it on the
    // clipboard through `desktop`, which must outlive the window.
    Form2(std::function<QString(int index)> fieldText, desktop::Desktop& desktop);
    ~Form2() override;

    QMenu* s() const { return s_; }
    QAction* a() const { return std::get<0>(items_); }
    QAction* b() const { return std::get<1>(items_); }
    QAction* c() const { return std::get<2>(items_); }
    // Item i copies field i.
    QAction* Item(int index) const { return items_[static_cast<std::size_t>(index)]; }

private:
    void CopyField(int index);

    std::function<QString(int)> fieldText_;
    desktop::Desktop& desktop_;
    QMenu* s_;
    std::array<QAction*, SizeFields::kFieldCount> items_{};
};

} // namespace drevalo
