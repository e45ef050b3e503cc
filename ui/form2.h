#pragma once

// Form2, the hidden window that hosts the copy menu.

#include "desktop/desktop.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class QAction;
class QMenu;

namespace drevalo {

// The hidden window that hosts the copy menu: one menu `s` with the items `a`, `b`, `c`, each
// putting one of the main window's fields on the clipboard. It is never shown.
class Form2 : public QWidget {
    Q_OBJECT

public:
    // fieldText(i) gives the text field i shows at that moment; the items put it on the
    // clipboard through `desktop`, which must outlive the window.
    Form2(std::function<QString(int index)> fieldText, desktop::Desktop& desktop);
    ~Form2() override;

    QMenu* s() const { return s_; }
    QAction* a() const { return items_[0]; }
    QAction* b() const { return items_[1]; }
    QAction* c() const { return items_[2]; }
    // Item i copies field i.
    QAction* Item(int index) const { return items_[static_cast<std::size_t>(index)]; }

private:
    void CopyField(int index);

    std::function<QString(int)> fieldText_;
    desktop::Desktop& desktop_;
    QMenu* s_;
    std::array<QAction*, 3> items_{};
};

} // namespace drevalo
