#pragma once

#include "widgets/ibutton/picture.h"

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>

class QWidget;

namespace drevalo {

using WindowHandle = std::uintptr_t; // 0 is "no window"
using DrawingContext = std::uintptr_t;

// What the drawing surface tells the control, each call synchronous on the UI thread and in
// the order the control expects (see ButtonSurface). Mouse coordinates are in twips.
class SurfaceEvents {
public:
    virtual void surfaceMouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y) = 0;
    virtual void surfaceMouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y) = 0;
    virtual void surfaceMouseUp(std::int16_t Button, std::int16_t Shift, float X, float Y) = 0;
    virtual void surfaceClick() = 0;
    virtual void surfaceDblClick() = 0;
    virtual void surfaceKeyDown(std::int16_t KeyCode, std::int16_t Shift) = 0;
    virtual void surfaceKeyPress(std::int16_t KeyAscii) = 0;
    virtual void surfaceKeyUp(std::int16_t KeyCode, std::int16_t Shift) = 0;
    virtual void surfaceGotFocus() = 0;
    virtual void surfaceLostFocus() = 0;
    virtual void surfaceResize() = 0;
    virtual void surfaceShow() = 0;
    virtual void surfaceTimer() = 0; // a tick of the hover timer

protected:
    ~SurfaceEvents() = default;
};

// The child window a button draws on, with its persistent image. The control is written
// against this interface only; QtButtonSurface is the real one, tests use a fake.
//
// Notification order the control relies on: a click notification follows the release that
// completes a click; a double click of the primary button arrives as press, release, click,
// double click, release; setting the width or height to a different value raises Resize at
// once, nested inside the setter.
class ButtonSurface {
public:
    virtual ~ButtonSurface() = default;

    void setEvents(SurfaceEvents* events) { events_ = events; }

    // Drawing into the persistent image (positions and sizes in twips).
    virtual void clear() = 0; // fill with the back colour, text position to (0, 0)
    virtual void drawPicture(const Picture& picture, double x, double y, double width,
                             double height) = 0; // scaled, plain source copy
    virtual double textWidth(const QString& text) const = 0;
    virtual double textHeight(const QString& text) const = 0;
    virtual void setTextPosition(double x, double y) = 0;
    virtual double textX() const = 0;
    virtual double textY() const = 0;
    virtual void print(const QString& text) = 0; // font, fore colour and draw mode in force
    // The platform's focus rectangle (a dotted outline inverting the pixels beneath) in the
    // surface's pixels; right and bottom are exclusive.
    virtual void drawFocusRect(const QRect& pixels) = 0;

    // Settings of the surface.
    virtual std::int16_t enabled() const = 0; // 16-bit boolean
    virtual void setEnabled(std::int16_t value) = 0;
    virtual std::int32_t foreColor() const = 0;
    virtual void setForeColor(std::int32_t value) = 0;
    virtual QFont font() const = 0;
    virtual void setFont(const QFont& font) = 0;
    virtual std::int16_t drawMode() const = 0;
    virtual void setDrawMode(std::int16_t value) = 0;
    virtual std::int16_t backStyle() const = 0;
    // Only 0 (transparent) and 1 (opaque) are taken; returns false and changes nothing
    // otherwise.
    virtual bool setBackStyle(std::int16_t value) = 0;
    virtual void setMaskPicture(PicturePtr picture) = 0;
    virtual PicturePtr maskPicture() const = 0;
    virtual PicturePtr image() const = 0; // the persistent image as a picture
    virtual QString tag() const = 0;
    virtual void setTag(const QString& tag) = 0;

    // Size (raises Resize when it changes) and position, in twips.
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void setWidth(int twips) = 0;
    virtual void setHeight(int twips) = 0;
    // Both at once, as a container sets them: one Resize when either changes.
    virtual void setSize(int widthTwips, int heightTwips) = 0;
    virtual int left() const = 0;
    virtual int top() const = 0;
    virtual void setPosition(int leftTwips, int topTwips) = 0;

    virtual WindowHandle hwnd() const = 0;
    virtual DrawingContext hdc() const = 0;

    // The platform around it.
    // Whether the surface's window is shown and exposed on screen: a window that is not can lie
    // under no cursor, and asking the window system where the cursor is costs a round trip.
    virtual bool onScreen() const = 0;
    virtual QPoint cursorPos() const = 0; // screen coordinates
    virtual WindowHandle windowFromPoint(const QPoint& screen) const = 0;
    virtual double twipsPerPixelX() const = 0;
    virtual double twipsPerPixelY() const = 0;

    // The control's 50 ms hover timer.
    virtual void setTimerEnabled(bool on) = 0;
    virtual bool timerEnabled() const = 0;

    // The Qt widget behind the surface, or nullptr (the test fake).
    virtual QWidget* widget() { return nullptr; }

protected:
    SurfaceEvents* events() const { return events_; }

private:
    SurfaceEvents* events_ = nullptr;
};

} // namespace drevalo
