#pragma once

// A desktop for tests and benches: it records the requests that would reach outside the program
// (the system move, opening an address) instead of making them, and can place the pointer and
// the widget under it. What it is not told to fake goes to the real desktop.

#include "desktop/desktop.h"
#include "desktop/resting_pointer.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

namespace drevalo::desktop {

class FakeDesktop final : public Desktop {
public:
    // Set: the pointer is there; unset: where the real desktop says.
    std::optional<QPoint> cursor;
    // Set: gives the widget under a point; unset: the real desktop's answer.
    std::function<QWidget*(QPoint global)> widgetAt;

    // Set: what the clipboard and the primary selection give; unset: the real desktop's.
    std::function<std::optional<QString>(Selection)> clipboardText;
    std::chrono::milliseconds lastDeadline{0}; // of the last clipboard read

    int moves = 0;                   // system moves asked for
    bool moveResult = false;         // what they answer
    Qt::MouseButtons movesFromPress; // the buttons moved from their press
    QStringList opened;              // addresses asked to open
    QStringList copied;              // texts put on the clipboard (by the real one, too)
    bool openResult = true;          // what that answers

    QPoint CursorPos() const override { return cursor ? *cursor : SystemDesktop().CursorPos(); }
    QWidget* WidgetAt(QPoint global) const override {
        return widgetAt ? widgetAt(global) : SystemDesktop().WidgetAt(global);
    }
    bool StartSystemMove(QWidget*, QPoint) override {
        ++moves;
        return moveResult;
    }
    bool MovesFromPress(Qt::MouseButton button) const override {
        return movesFromPress.testFlag(button);
    }
    std::uint32_t UnshiftedKeySym(const QKeyEvent& event) const override {
        return SystemDesktop().UnshiftedKeySym(event);
    }
    bool PutClipboardText(const QString& text) override {
        copied.push_back(text);
        return SystemDesktop().PutClipboardText(text);
    }
    std::optional<QString> ClipboardText(Selection which,
                                         std::chrono::milliseconds deadline) override {
        lastDeadline = deadline;
        return clipboardText ? clipboardText(which)
                             : SystemDesktop().ClipboardText(which, deadline);
    }
    std::optional<QString> DroppedText(const QDropEvent& event) override {
        return SystemDesktop().DroppedText(event);
    }
    // As the real one does, asking this one where the pointer is.
    void FollowRestingPointer(QWidget& window) override {
        desktop::FollowRestingPointer(window, {[this] { return CursorPos(); },
                                               [this](QPoint global) { return WidgetAt(global); }});
    }
    void KeepToolTipsOnWindow(QWidget& window) override {
        SystemDesktop().KeepToolTipsOnWindow(window);
    }
    bool HasPrimarySelection() const override { return SystemDesktop().HasPrimarySelection(); }
    bool OpenAddress(const QString& address) override {
        opened.push_back(address);
        return openResult;
    }
};

} // namespace drevalo::desktop
