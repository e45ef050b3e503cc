// iButton, the skinned image button (ibutton.h).
#include "widgets/ibutton/ibutton.h"

#include "desktop/twips.h"

#include "widgets/ibutton/input_codes.h"

#include <cmath>
#include <limits>

namespace drevalo {
namespace {

// Fractional values become integers by rounding to nearest, halves to the even neighbour.
using desktop::kTwipsPerPixel;
using desktop::RoundHalfEven;

// A 16-bit boolean as a property of that type takes it: any non-zero value is true.
std::int16_t ToBool16(std::int16_t value) {
    return value != 0 ? kTrue16 : kFalse16;
}

std::int16_t NotBool16(std::int16_t value) {
    return static_cast<std::int16_t>(~value);
}

// The width of a frame divides the strip's HIMETRIC width by this, which is slightly larger
// than 2540 / 96, so p pixels come out a little under p and round to p.
constexpr double kHimetricPerPixel = 26.45836;
// Style values far outside 0 and 1 would ask for an unbounded frame table.
constexpr std::int64_t kMaxFrames = 4096;

} // namespace

iButton::iButton(std::unique_ptr<ButtonSurface> surface) : surface_(std::move(surface)) {
    Init();
}

void iButton::Init() {
    surface_->SetEvents(this);
    // The hover timer runs from creation; its first tick with the pointer away stops it.
    surface_->SetTimerEnabled(true);
    LoadFrames();
}

iButton::~iButton() {
    surface_->SetTimerEnabled(false);
    surface_->SetEvents(nullptr);
    Frames_.clear();
    BackPicture_.reset();
}

// ---------------------------------------------------------------- states

void iButton::cMouseAction(std::int32_t cAction, std::int16_t vComplePaint) {
    if (cAction != CurState_ || vComplePaint != 0) {
        CurState_ = cAction;
        DrawButton(cAction);
    }
    ReportAccessibleState(); // every change of Value is followed by a repaint through here
}

void iButton::ReportAccessibleState() {
    const bool pressed = CurState_ == StatePressed;
    const bool checked = Style_ == StyleToggle && Value_ != 0;
    if (pressed == reportedPressed_ && checked == reportedChecked_)
        return;
    surface_->ReportAccessibleStateChange(pressed != reportedPressed_, checked != reportedChecked_);
    reportedPressed_ = pressed;
    reportedChecked_ = checked;
}

std::int32_t iButton::GetState() const {
    if (surface_->Enabled() != kTrue16)
        return StateDisabled;
    if (MouseIsDown_ != 0)
        return IsMouseOver() != 0 ? StatePressed : StateNormal;
    return IsMouseOver() != 0 ? StateHover : StateNormal;
}

std::int16_t iButton::IsMouseOver() const {
    // A surface not on screen is under no cursor: the window system is not asked.
    return surface_->PointerOver() ? kTrue16 : kFalse16;
}

void iButton::DrawFocus() {
    const int right = RoundHalfEven(surface_->Width() / surface_->TwipsPerPixelX() - 3.0);
    const int bottom = RoundHalfEven(surface_->Height() / surface_->TwipsPerPixelY() - 3.0);
    if (right <= 3 || bottom <= 3)
        return; // an empty rectangle draws nothing
    surface_->DrawFocusRect(QRect(3, 3, right - 3, bottom - 3));
}

// ---------------------------------------------------------------- input

void iButton::SurfaceMouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y) {
    if (MouseDown)
        MouseDown(Button, Shift, X, Y);
    LastButton_ = Button;
    if (Button == kButtonPrimary) {
        cMouseAction(StatePressed, kFalse16);
        MouseIsDown_ = kTrue16;
    }
}

void iButton::SurfaceMouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y) {
    if (MouseMove)
        MouseMove(Button, Shift, X, Y);
    if (IsMouseOver() != 0 && MouseIn_ == 0) {
        cMouseAction(StateHover, kFalse16);
        MouseIn_ = kTrue16;
        surface_->SetTimerEnabled(true);
        if (MouseOver)
            MouseOver();
    }
}

void iButton::SurfaceMouseUp(std::int16_t Button, std::int16_t Shift, float X, float Y) {
    if (MouseUp)
        MouseUp(Button, Shift, X, Y);
    if (Button != kButtonPrimary)
        return;
    if (IsMouseOver() != 0) {
        if (Style_ == StyleToggle)
            Value_ = NotBool16(Value_);
        cMouseAction(StateHover, kTrue16);
    } else {
        cMouseAction(StateNormal, kTrue16);
    }
    MouseIsDown_ = kFalse16;
}

void iButton::SurfaceClick() {
    if (LastButton_ != kButtonPrimary)
        return;
    cMouseAction(GetState(), kTrue16);
    if (Click)
        Click();
}

void iButton::SurfaceDblClick() {
    // The second press of a double click arrives only as this notification.
    if (LastButton_ == kButtonPrimary)
        cMouseAction(StatePressed, kFalse16);
    if (DBClick)
        DBClick();
}

void iButton::SurfaceKeyDown(std::int16_t KeyCode, std::int16_t Shift) {
    if (KeyDown)
        KeyDown(KeyCode, Shift);
    if (KeyCode == kKeyCodeReturn) {
        ActivateFromKeyboard();
    } else if (KeyCode == kKeyCodeSpace) {
        cMouseAction(StatePressed, kTrue16);
        if (MouseIn_ == 0)
            DrawFocus();
    }
}

void iButton::SurfaceKeyPress(std::int16_t KeyAscii) {
    if (KeyPress)
        KeyPress(KeyAscii);
}

void iButton::SurfaceKeyUp(std::int16_t KeyCode, std::int16_t Shift) {
    if (KeyUP)
        KeyUP(KeyCode, Shift);
    if (KeyCode == kKeyCodeSpace)
        ActivateFromKeyboard();
}

void iButton::ActivateFromKeyboard() {
    // Enter at key down and Space at key up: toggle first, so Click sees the new Value; Click
    // comes last, since a handler may run a modal loop.
    if (Style_ == StyleToggle)
        Value_ = NotBool16(Value_);
    cMouseAction(GetState(), kTrue16);
    if (MouseIn_ == 0)
        DrawFocus();
    if (Click)
        Click();
}

AccessibleButtonState iButton::SurfaceAccessibleState() const {
    return {Caption_, CurState_ == StatePressed, Style_ == StyleToggle,
            Style_ == StyleToggle && Value_ != 0};
}

void iButton::SurfaceAccessiblePress() {
    // What a click does (a toggle button flips Value first, so Click sees the new one), without
    // the mouse's own events; a disabled control takes no click.
    if (surface_->Enabled() != kTrue16)
        return;
    if (Style_ == StyleToggle)
        Value_ = NotBool16(Value_);
    cMouseAction(GetState(), kTrue16);
    if (Click)
        Click();
}

void iButton::SurfaceGotFocus() {
    cMouseAction(GetState(), kTrue16);
    if (MouseIsDown_ == 0)
        DrawFocus();
}

void iButton::SurfaceLostFocus() {
    cMouseAction(GetState(), kTrue16);
}

void iButton::SurfaceTimer() {
    if (IsMouseOver() != 0) {
        if (MouseIsDown_ != 0)
            cMouseAction(StatePressed, kFalse16);
    } else if (MouseIsDown_ != 0) {
        cMouseAction(StateNormal, kFalse16); // keeps running, MouseIn stays
    } else {
        surface_->SetTimerEnabled(false);
        MouseIn_ = kFalse16;
        if (MouseOut)
            MouseOut();
        cMouseAction(StateNormal, kFalse16);
    }
}

// ---------------------------------------------------------------- frames and painting

std::int32_t iButton::FrameWidth() const {
    if (!BackPicture_)
        return 0;
    double w = double(std::int32_t(BackPicture_->WidthHimetric())) / kHimetricPerPixel;
    w = Style_ == StylePush ? w / 5.0 : w / 10.0;
    return RoundHalfEven(w);
}

std::int32_t iButton::FrameHeight() const {
    if (!BackPicture_)
        return 0;
    return RoundHalfEven(double(std::int32_t(BackPicture_->HeightHimetric())) / kHimetricPerPixel);
}

PicturePtr iButton::BitmapToPicture(QImage bitmap) {
    if (bitmap.isNull())
        return nullptr; // no picture: the frame is none
    return Picture::FromImage(std::move(bitmap));
}

PicturePtr iButton::CutFrame(const QImage& source, int x, int y, int width, int height) const {
    if (width <= 0 || height <= 0)
        return nullptr;
    // An independent copy in the strip's own pixel format; columns beyond the strip stay empty.
    return BitmapToPicture(source.copy(x, y, width, height));
}

bool iButton::LoadFrames() {
    Frames_.clear();
    if (!BackPicture_) {
        FramesReady_ = kFalse16;
    } else {
        const std::int32_t h = FrameHeight();
        const std::int32_t w = FrameWidth();
        const PicturePtr strip = BackPicture_; // held while cutting, whatever handlers do
        const std::int64_t last = std::int64_t(Style_) * 4 + 3;
        if (last < 0 || last >= kMaxFrames)
            return false; // no valid table for such a Style: the cut fails here
        Frames_.resize(std::size_t(last + 1));
        for (std::int64_t i = 0; i <= last; ++i)
            Frames_[std::size_t(i)] = CutFrame(strip->Image(), int(w * i), 0, w, h);
        if (AutoSize_ != 0 && w > 0 && h > 0) {
            surface_->SetWidth(w * kTwipsPerPixel); // each raises Resize, nested
            surface_->SetHeight(h * kTwipsPerPixel);
        }
        FramesReady_ = kTrue16;
    }
    cMouseAction(GetState(), kTrue16);
    return true;
}

PicturePtr iButton::Frame(std::size_t index) const {
    return index < Frames_.size() ? Frames_[index] : nullptr;
}

bool iButton::FrameFor(std::int32_t state, PicturePtr& frame) const {
    frame.reset();
    if (FramesReady_ == 0)
        return true;
    const std::int64_t a = Value_ != 0 ? 1 : 0;
    const std::int64_t index = std::int64_t(state) + a * std::int64_t(Style_) * 4;
    if (index < 0 || index >= std::int64_t(Frames_.size()))
        return false;
    frame = Frames_[std::size_t(index)];
    return true;
}

bool iButton::PaintFrame() {
    PicturePtr f;
    if (!FrameFor(CurState_, f))
        return false;
    if (!f)
        return true;
    const double w = surface_->Width();
    const double h = surface_->Height();
    if (surface_->BackStyle() != 0) {
        surface_->DrawPicture(*f, 0, 0, w, h);
    } else if (AutoSize_ != 0) {
        surface_->SetMaskPicture(f);
        surface_->DrawPicture(*f, 0, 0, w, h);
    } else {
        // Opaque for the span of one paint, so the mask is the frame stretched to the size.
        surface_->SetBackStyle(1);
        surface_->DrawPicture(*f, 0, 0, w, h);
        surface_->SetMaskPicture(surface_->Image());
        surface_->SetBackStyle(0);
    }
    return true;
}

bool iButton::DrawButton(std::int32_t state) {
    surface_->Clear();
    if (!PaintFrame())
        return false;
    if (Caption_.isEmpty())
        return true;
    const double tw = surface_->TextWidth(Caption_);
    const double th = surface_->TextHeight(Caption_);
    const double w = surface_->Width();
    const double h = surface_->Height();
    const std::int32_t x = RoundHalfEven(w / 2.0 - tw / 2.0);
    const std::int32_t y = RoundHalfEven(h / 2.0 - th / 2.0);
    if (state == StatePressed)
        surface_->SetTextPosition(x + kTwipsPerPixel, y + kTwipsPerPixel);
    else
        surface_->SetTextPosition(x, y);
    surface_->Print(Caption_);
    return true;
}

// ---------------------------------------------------------------- size and life

void iButton::SurfaceResize() {
    if (AutoSize_ != 0 && BackPicture_) {
        surface_->SetWidth(FrameWidth() * kTwipsPerPixel); // nested Resize on a change
        surface_->SetHeight(FrameHeight() * kTwipsPerPixel);
    }
    cMouseAction(GetState(), kTrue16);
}

void iButton::SurfaceShow() {
    // Cut the frames of the loaded picture once, at the first showing.
    if (surface_->Tag().isEmpty()) {
        if (!LoadFrames())
            return;
        surface_->SetTag(QStringLiteral("1"));
    }
}

void iButton::SurfaceShownUnderPointer() {
    // The first paint's GetState, asked again now that the answer can be hover; the hover timer
    // runs on until a tick finds the pointer away.
    if (GetState() != StateHover)
        return;
    cMouseAction(StateHover, kFalse16);
    surface_->SetTimerEnabled(true);
}

void iButton::Move(int leftTwips, int topTwips, int widthTwips, int heightTwips) {
    surface_->SetPosition(leftTwips, topTwips);
    surface_->SetSize(widthTwips, heightTwips);
}

void iButton::Move(int leftTwips, int topTwips) {
    surface_->SetPosition(leftTwips, topTwips);
}

void iButton::SetSize(int widthTwips, int heightTwips) {
    surface_->SetSize(widthTwips, heightTwips);
}

int iButton::Left() const {
    return surface_->Left();
}
int iButton::Top() const {
    return surface_->Top();
}
int iButton::Width() const {
    return surface_->Width();
}
int iButton::Height() const {
    return surface_->Height();
}

QWidget* iButton::Widget() const {
    return surface_->Widget();
}

// ---------------------------------------------------------------- properties

void iButton::Notify(const char* name) {
    if (PropertyChanged)
        PropertyChanged(QString::fromLatin1(name));
}

WindowHandle iButton::hwnd() const {
    return surface_->hwnd();
}
DrawingContext iButton::hdc() const {
    return surface_->hdc();
}
PicturePtr iButton::Image() const {
    return surface_->Image();
}

std::int16_t iButton::cDrawMode() const {
    return surface_->DrawMode();
}
void iButton::cDrawMode(std::int16_t vNewValue) {
    surface_->SetDrawMode(vNewValue);
    if (DrawButton(GetState()))
        Notify("cDrawMode");
}

QFont iButton::cFont() const {
    return surface_->Font();
}
void iButton::cFont(const QFont& vNewValue) {
    surface_->SetFont(vNewValue);
    if (DrawButton(GetState()))
        Notify("cFont");
}

std::int32_t iButton::cForeColor() const {
    return surface_->ForeColor();
}
void iButton::cForeColor(std::int32_t vNewValue) {
    surface_->SetForeColor(vNewValue);
    if (DrawButton(GetState()))
        Notify("cForeColor");
}

std::int16_t iButton::AutoSize() const {
    return AutoSize_;
}
void iButton::AutoSize(std::int16_t vNewValue) {
    AutoSize_ = ToBool16(vNewValue);
    if (AutoSize_ != 0 && !LoadFrames())
        return;
    Notify("AutoSize");
}

std::int16_t iButton::Value() const {
    return Value_;
}
void iButton::Value(std::int16_t vNewValue) {
    if (Style_ == StyleToggle) {
        Value_ = ToBool16(vNewValue);
        cMouseAction(GetState(), kTrue16);
    } else {
        Value_ = kFalse16;
    }
}

std::int32_t iButton::Style() const {
    return Style_;
}
void iButton::Style(std::int32_t vNewValue) {
    Style_ = vNewValue;
    if (LoadFrames())
        Notify("Style");
}

PicturePtr iButton::BackPicture() const {
    return BackPicture_;
}
void iButton::BackPicture(PicturePtr vNewValue) {
    BackPicture_ = std::move(vNewValue);
    if (LoadFrames())
        Notify("BackPicture");
}

std::int16_t iButton::Enabled() const {
    return surface_->Enabled();
}
void iButton::Enabled(std::int16_t vNewValue) {
    surface_->SetEnabled(ToBool16(vNewValue));
    cMouseAction(GetState(), kTrue16);
    Notify("Enabled");
}

std::int32_t iButton::cBackStyle() const {
    return surface_->BackStyle();
}
bool iButton::cBackStyle(std::int32_t tValue) {
    if (tValue < std::numeric_limits<std::int16_t>::min() ||
        tValue > std::numeric_limits<std::int16_t>::max())
        return false;
    if (!surface_->SetBackStyle(static_cast<std::int16_t>(tValue)))
        return false;
    if (DrawButton(GetState()))
        Notify("cBackStyle");
    return true;
}

QString iButton::Caption() const {
    return Caption_;
}
void iButton::Caption(const QString& vNewValue) {
    Caption_ = vNewValue;
    if (DrawButton(GetState()))
        Notify("Caption");
}

// ---------------------------------------------------------------- saved properties

PropertyLoadResult iButton::LoadProperties(const PropertyStore& store) {
    const auto fail = [](const char* key) {
        return PropertyLoadResult{false, QString::fromLatin1(key)};
    };
    // Values are stored only: nothing is cut or repainted while reading.
    const auto picture = store.ReadPicture(QStringLiteral("BackPicture"), nullptr);
    if (!picture)
        return fail("BackPicture");
    BackPicture_ = *picture;

    const auto enabled = store.ReadBool(QStringLiteral("Enabled"), Bool16(true));
    if (!enabled)
        return fail("Enabled");
    surface_->SetEnabled(enabled->value);

    const auto backStyle = store.ReadInt16(QStringLiteral("cBackStyle"), 1);
    if (!backStyle || !surface_->SetBackStyle(*backStyle))
        return fail("cBackStyle");

    const auto caption = store.ReadText(QStringLiteral("Caption"), QString());
    if (!caption)
        return fail("Caption");
    Caption_ = *caption;

    const auto style = store.ReadInt32(QStringLiteral("Style"), 0);
    if (!style)
        return fail("Style");
    Style_ = *style;

    const auto autoSize = store.ReadBool(QStringLiteral("AutoSize"), Bool16(true));
    if (!autoSize)
        return fail("AutoSize");
    AutoSize_ = autoSize->value;

    const auto foreColor = store.ReadInt32(QStringLiteral("cForeColor"), surface_->ForeColor());
    if (!foreColor)
        return fail("cForeColor");
    surface_->SetForeColor(*foreColor);

    const auto font = store.ReadFont(QStringLiteral("cFont"), surface_->Font());
    if (!font)
        return fail("cFont");
    surface_->SetFont(*font);

    const auto drawMode = store.ReadInt16(QStringLiteral("cDrawMode"), surface_->DrawMode());
    if (!drawMode)
        return fail("cDrawMode");
    surface_->SetDrawMode(*drawMode);
    return {};
}

void iButton::SaveProperties(PropertyStore& store) const {
    store.Write(QStringLiteral("BackPicture"), PropertyValue(BackPicture_),
                PropertyValue(PicturePtr()));
    store.Write(QStringLiteral("Enabled"), PropertyValue(Bool16(surface_->Enabled())),
                PropertyValue(Bool16(true)));
    store.Write(QStringLiteral("Style"), PropertyValue(std::int32_t(Style_)),
                PropertyValue(std::int32_t(0)));
    store.Write(QStringLiteral("cBackStyle"), PropertyValue(std::int16_t(surface_->BackStyle())),
                PropertyValue(std::int16_t(1)));
    store.Write(QStringLiteral("Caption"), PropertyValue(Caption_), PropertyValue(QString()));
    store.Write(QStringLiteral("AutoSize"), PropertyValue(Bool16(AutoSize_)),
                PropertyValue(Bool16(true)));
    store.Write(QStringLiteral("cFont"), PropertyValue(surface_->Font()));
    store.Write(QStringLiteral("cDrawMode"), PropertyValue(std::int16_t(surface_->DrawMode())));
    store.Write(QStringLiteral("cForeColor"), PropertyValue(std::int32_t(surface_->ForeColor())));
}

} // namespace drevalo
