#pragma once

// iButton, the skinned image button: its properties and events, its visual states and frames,
// and the saved properties, written against the ButtonSurface interface alone.

#include "widgets/ibutton/button_surface.h"
#include "widgets/ibutton/picture.h"
#include "widgets/ibutton/property_store.h"

#include <QFont>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace drevalo {

// Visual state codes.
constexpr std::int32_t StateNormal = 0;
constexpr std::int32_t StateHover = 1;
constexpr std::int32_t StatePressed = 2;
constexpr std::int32_t StateDisabled = 3;

// Style codes: a push button, or a toggle that keeps Value between clicks.
constexpr std::int32_t StylePush = 0;
constexpr std::int32_t StyleToggle = 1;

// Outcome of LoadProperties: ok, or the key whose saved value did not convert (the keys after
// it were left unread).
struct PropertyLoadResult {
    bool ok = true;
    QString failedKey;
    explicit operator bool() const { return ok; }
};

// The skinned image button. Everything it shows comes from a skin strip (BackPicture) holding
// one frame per visual state side by side, plus a centred caption. Booleans are 16-bit:
// -1 true, 0 false. Sizes and positions are in twips (desktop/twips.h).
//
// Events are raised synchronously; their parameters are passed by reference, so a handler may
// change them and the control goes on with the changed values.
class iButton : private SurfaceEvents {
public:
    // Draws on `surface`: a QtButtonSurface on a window, a fake in the control's own tests.
    explicit iButton(std::unique_ptr<ButtonSurface> surface);
    ~iButton();

    iButton(const iButton&) = delete;
    iButton& operator=(const iButton&) = delete;

    // ---- Events, in declaration order ----
    std::function<void()> Click;
    std::function<void(std::int16_t& Button, std::int16_t& Shift, float& X, float& Y)> MouseDown;
    std::function<void(std::int16_t& KeyCode, std::int16_t& Shift)> KeyDown;
    std::function<void(std::int16_t& KeyCode, std::int16_t& Shift)> KeyUP;
    std::function<void(std::int16_t& KeyAscii)> KeyPress;
    std::function<void(std::int16_t& Button, std::int16_t& Shift, float& X, float& Y)> MouseUp;
    std::function<void(std::int16_t& Button, std::int16_t& Shift, float& X, float& Y)> MouseMove;
    std::function<void()> MouseOut;
    std::function<void()> MouseOver;
    std::function<void()> DBClick;

    // Told to the container after every property setter except Value, with the name.
    std::function<void(const QString& name)> PropertyChanged;

    // ---- Properties: getter and setter share the property's name ----
    WindowHandle hwnd() const;
    std::int16_t cDrawMode() const;
    void cDrawMode(std::int16_t vNewValue);
    QFont cFont() const;
    void cFont(const QFont& vNewValue);
    std::int32_t cForeColor() const;
    void cForeColor(std::int32_t vNewValue);
    std::int16_t AutoSize() const;
    void AutoSize(std::int16_t vNewValue);
    std::int16_t Value() const;
    void Value(std::int16_t vNewValue);
    std::int32_t Style() const;
    void Style(std::int32_t vNewValue);
    PicturePtr BackPicture() const;
    void BackPicture(PicturePtr vNewValue);
    std::int16_t Enabled() const;
    void Enabled(std::int16_t vNewValue);
    std::int32_t cBackStyle() const;
    // Returns false (and changes nothing) for a value outside 16 bits or other than 0 and 1.
    bool cBackStyle(std::int32_t tValue);
    QString Caption() const;
    void Caption(const QString& vNewValue);
    DrawingContext hdc() const;
    PicturePtr Image() const;

    // Requests the visual state cAction; repaints only when it differs from the current one or
    // when vComplePaint is true.
    void cMouseAction(std::int32_t cAction, std::int16_t vComplePaint);

    // ---- Container side ----
    PropertyLoadResult LoadProperties(const PropertyStore& store);
    void SaveProperties(PropertyStore& store) const;

    // Position and size in twips; a change of size raises Resize (which, with AutoSize and a
    // strip, snaps back to the frame size).
    void Move(int leftTwips, int topTwips, int widthTwips, int heightTwips);
    void Move(int leftTwips, int topTwips);
    void SetSize(int widthTwips, int heightTwips);
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;

    // The surface widget (tooltips, accessible name, tab order); nullptr on a test surface.
    QWidget* Widget() const;
    ButtonSurface& Surface() const { return *surface_; }

    // Read-only views for hosts and tests.
    std::int32_t CurState() const { return CurState_; }
    std::int16_t MouseIn() const { return MouseIn_; }
    std::int16_t MouseIsDown() const { return MouseIsDown_; }
    std::int16_t LastButton() const { return LastButton_; }
    std::int16_t FramesReady() const { return FramesReady_; }
    std::size_t FrameCount() const { return Frames_.size(); }
    PicturePtr Frame(std::size_t index) const;

    // Frame size in pixels derived from the strip (0 without one).
    std::int32_t FrameWidth() const;
    std::int32_t FrameHeight() const;

private:
    void Init();

    // SurfaceEvents
    void SurfaceMouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y) override;
    void SurfaceMouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y) override;
    void SurfaceMouseUp(std::int16_t Button, std::int16_t Shift, float X, float Y) override;
    void SurfaceClick() override;
    void SurfaceDblClick() override;
    void SurfaceKeyDown(std::int16_t KeyCode, std::int16_t Shift) override;
    void SurfaceKeyPress(std::int16_t KeyAscii) override;
    void SurfaceKeyUp(std::int16_t KeyCode, std::int16_t Shift) override;
    void SurfaceGotFocus() override;
    void SurfaceLostFocus() override;
    void SurfaceResize() override;
    void SurfaceShow() override;
    void SurfaceShownUnderPointer() override;
    void SurfaceTimer() override;
    AccessibleButtonState SurfaceAccessibleState() const override;
    void SurfaceAccessiblePress() override;
    // Tells assistive technology of a change of the pressed or checked state.
    void ReportAccessibleState();

    // Enter's key down and Space's key up: the keyboard's click.
    void ActivateFromKeyboard();
    std::int32_t GetState() const;
    std::int16_t IsMouseOver() const;
    void DrawFocus();
    bool LoadFrames(); // false when no valid table can be made (the callers stop there)
    PicturePtr CutFrame(const QImage& source, int x, int y, int width, int height) const;
    static PicturePtr BitmapToPicture(QImage bitmap);
    // nullptr when no frame; false when the index lies outside the table (which fails the paint).
    bool FrameFor(std::int32_t state, PicturePtr& frame) const;
    bool DrawButton(std::int32_t state); // false when the frame lookup failed
    bool PaintFrame();
    void Notify(const char* name);

    std::unique_ptr<ButtonSurface> surface_;

    PicturePtr BackPicture_;
    QString Caption_;
    std::int32_t Style_ = 0;
    std::int16_t Value_ = kFalse16;
    std::int16_t AutoSize_ = kFalse16;

    std::int16_t MouseIn_ = kFalse16;
    std::int16_t MouseIsDown_ = kFalse16;
    std::int16_t LastButton_ = 0;
    std::int32_t CurState_ = 0;

    std::vector<PicturePtr> Frames_;
    std::int16_t FramesReady_ = kFalse16;

    bool reportedPressed_ = false; // as assistive technology was last told
    bool reportedChecked_ = false;
};

} // namespace drevalo
