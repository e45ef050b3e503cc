#pragma once

// The main window as assistive technology sees it: a frame (Qt's plain widget is a "filler",
// whose title a screen reader does not read), and the notice that announces the FAT32 warning.

#include <QString>
#include <QWidget>

namespace drevalo {

// A notice for assistive technology alone: it paints nothing and takes no input. Shown, it is a
// notification that a screen reader speaks at once, wherever the focus is; so a warning is
// heard when it appears, once, while the user goes on typing elsewhere.
class AccessibleNotice final : public QWidget {
public:
    explicit AccessibleNotice(QWidget* parent);

    // Shows the notice with `text`; a notice already shown stays silent.
    void Announce(const QString& text);
    // Says `text` now, even when it is what the notice said last.
    void AnnounceAgain(const QString& text);
    void Withdraw();
};

// Makes `window` a frame to assistive technology; best called first thing, before anything of
// the window is announced.
void ShowAsFrame(QWidget* window);

} // namespace drevalo
