#pragma once

// SurfaceWidget, the child widget a button is drawn on: it shows the image its surface hands it
// and turns Qt's mouse, key and focus events into the control's notifications, in the order
// the control expects (button_surface.h).

#include "desktop/desktop.h"
#include "widgets/ibutton/button_surface.h"

#include <QImage>
#include <QSize>
#include <QWidget>

namespace drevalo {

// What a surface widget asks of the surface behind it beyond the ButtonSurface interface.
class SurfaceWidgetOwner {
public:
    // The persistent image as it stands, to be shown as it is.
    virtual const QImage& ImageToShow() const = 0;
    // The widget now has `size`, perhaps set from outside the surface (a layout, say).
    virtual void WidgetResized(QSize size) = 0;

protected:
    ~SurfaceWidgetOwner() = default;
};

class SurfaceWidget final : public QWidget {
    Q_OBJECT
public:
    // `surface` (its events and PointerOver), `owner` and `desktop` (the keyboard map) must
    // outlive the widget's use of them; the surface deletes the widget before it goes.
    SurfaceWidget(QWidget* host, const ButtonSurface& surface, SurfaceWidgetOwner& owner,
                  const desktop::Desktop& desktop);

    // The control the surface reports to; nullptr once it has gone.
    SurfaceEvents* Events() const { return surface_.Events(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ReportRestingPointer();

    const ButtonSurface& surface_;
    SurfaceWidgetOwner& owner_;
    const desktop::Desktop& desktop_;
    bool primaryHeld_ = false;      // a primary press began here and is not released yet
    bool afterDoubleClick_ = false; // the next primary release ends a double click
    bool hasFocus_ = false;         // the focus as the control knows it
    bool painted_ = false;          // has been on screen
    bool pointerSeen_ = false;      // a move, or the resting pointer, has been reported
};

} // namespace drevalo
