#pragma once

// ButtonSurface, the drawing surface the button control is written against, and SurfaceEvents,
// what a surface tells the control. The control knows no other side of the platform: the real
// surface (qt_button_surface.h) is handed to it, and the tests hand it a fake.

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

// What assistive technology reads of a control beyond its surface widget's own state.
struct AccessibleButtonState {
    QString caption;
    bool pressed = false;   // the pressed frame is what the control shows
    bool checkable = false; // a toggle button (Style 1)
    bool checked = false;   // a toggle button that is down (Value true)
};

// What the drawing surface tells the control, each call synchronous on the UI thread and in
// the order the control expects (see ButtonSurface). Mouse coordinates are in twips.
class SurfaceEvents {
public:
    virtual void SurfaceMouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y) = 0;
    virtual void SurfaceMouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y) = 0;
    virtual void SurfaceMouseUp(std::int16_t Button, std::int16_t Shift, float X, float Y) = 0;
    virtual void SurfaceClick() = 0;
    virtual void SurfaceDblClick() = 0;
    virtual void SurfaceKeyDown(std::int16_t KeyCode, std::int16_t Shift) = 0;
    virtual void SurfaceKeyPress(std::int16_t KeyAscii) = 0;
    virtual void SurfaceKeyUp(std::int16_t KeyCode, std::int16_t Shift) = 0;
    virtual void SurfaceGotFocus() = 0;
    virtual void SurfaceLostFocus() = 0;
    virtual void SurfaceResize() = 0;
    virtual void SurfaceShow() = 0;
    // The surface has come on screen with the pointer resting over it, before any move: what
    // the show could not yet see, since a window is shown before the display puts it on screen.
    virtual void SurfaceShownUnderPointer() = 0;
    virtual void SurfaceTimer() = 0; // a tick of the hover timer
    // Assistive technology: what it reads of the control, and its press, which does what a
    // click does.
    virtual AccessibleButtonState SurfaceAccessibleState() const = 0;
    virtual void SurfaceAccessiblePress() = 0;

protected:
    ~SurfaceEvents() = default;
};

// The draw mode that copies the source as it is (the others combine it with what is beneath).
inline constexpr std::int16_t kDrawModeCopy = 13;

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

    // The control the surface reports to; nullptr when none (or once it has gone).
    void SetEvents(SurfaceEvents* events) { events_ = events; }
    SurfaceEvents* Events() const { return events_; }

    // Drawing into the persistent image (positions and sizes in twips).
    virtual void Clear() = 0; // fill with the back colour, text position to (0, 0)
    virtual void DrawPicture(const Picture& picture, double x, double y, double width,
                             double height) = 0; // scaled, plain source copy
    virtual double TextWidth(const QString& text) const = 0;
    virtual double TextHeight(const QString& text) const = 0;
    virtual void SetTextPosition(double x, double y) = 0;
    virtual double TextX() const = 0;
    virtual double TextY() const = 0;
    virtual void Print(const QString& text) = 0; // font, fore colour and draw mode in force
    // The platform's focus rectangle (a dotted outline inverting the pixels beneath) in the
    // surface's pixels; right and bottom are exclusive.
    virtual void DrawFocusRect(const QRect& pixels) = 0;

    // Settings of the surface.
    virtual std::int16_t Enabled() const = 0; // 16-bit boolean
    virtual void SetEnabled(std::int16_t value) = 0;
    virtual std::int32_t ForeColor() const = 0;
    virtual void SetForeColor(std::int32_t value) = 0;
    virtual QFont Font() const = 0;
    virtual void SetFont(const QFont& font) = 0;
    virtual std::int16_t DrawMode() const = 0; // 1 to 16; kDrawModeCopy by default
    virtual void SetDrawMode(std::int16_t value) = 0;
    virtual std::int16_t BackStyle() const = 0;
    // Only 0 (transparent) and 1 (opaque) are taken; returns false and changes nothing
    // otherwise.
    virtual bool SetBackStyle(std::int16_t value) = 0;
    virtual void SetMaskPicture(PicturePtr picture) = 0;
    virtual PicturePtr MaskPicture() const = 0;
    virtual PicturePtr Image() const = 0; // the persistent image as a picture
    virtual QString Tag() const = 0;
    virtual void SetTag(const QString& tag) = 0;

    // Size (raises Resize when it changes) and position, in twips.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetWidth(int twips) = 0;
    virtual void SetHeight(int twips) = 0;
    // Both at once, as a container sets them: one Resize when either changes.
    virtual void SetSize(int widthTwips, int heightTwips) = 0;
    virtual int Left() const = 0;
    virtual int Top() const = 0;
    virtual void SetPosition(int leftTwips, int topTwips) = 0;

    virtual WindowHandle hwnd() const = 0;
    virtual DrawingContext hdc() const = 0;

    // The platform around it.
    // Whether the surface's window is shown and exposed on screen: a window that is not can lie
    // under no cursor, and asking the window system where the cursor is costs a round trip.
    virtual bool OnScreen() const = 0;
    virtual QPoint CursorPos() const = 0; // screen coordinates
    virtual WindowHandle WindowFromPoint(const QPoint& screen) const = 0;
    // Whether the pointer is over the surface's own window: the one answer to "over the
    // control" for the control's states and the surface's click alike. A window over the
    // surface, or a see-through part of it, is not.
    bool PointerOver() const {
        const WindowHandle own = hwnd();
        return own != 0 && OnScreen() && WindowFromPoint(CursorPos()) == own;
    }
    virtual double TwipsPerPixelX() const = 0;
    virtual double TwipsPerPixelY() const = 0;

    // The control's 50 ms hover timer.
    virtual void SetTimerEnabled(bool on) = 0;
    virtual bool TimerEnabled() const = 0;

    // The Qt widget behind the surface, or nullptr (the test fake).
    virtual QWidget* Widget() { return nullptr; }

    // Tells assistive technology, where the surface has any, that what
    // SurfaceEvents::SurfaceAccessibleState reports as pressed or as checked has changed.
    virtual void ReportAccessibleStateChange(bool pressedChanged, bool checkedChanged) {
        (void)pressedChanged;
        (void)checkedChanged;
    }

private:
    SurfaceEvents* events_ = nullptr;
};

} // namespace drevalo
