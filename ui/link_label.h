#pragma once

// The window's link: a transparent label over the link line the background paints.

#include <QLabel>

#include <functional>

class QEvent;
class QMouseEvent;

namespace drevalo {

// Paints nothing (the link text is part of the background), never takes the keyboard focus,
// reports a left-button click released over itself (a double click is one click), and keeps its
// pointer shape while its tooltip shows.
class LinkLabel final : public QLabel {
public:
    LinkLabel(QWidget* parent, std::function<void()> onClick);

    // Does what a click does.
    void Activate();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::function<void()> onClick_;
    bool pressed_ = false;
};

} // namespace drevalo
