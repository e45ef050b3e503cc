#include "widgets/ibutton/ibutton.h"

#include "widgets/ibutton/qt_button_surface.h"

#include <cmath>
#include <limits>

namespace drevalo {
namespace {

// Fractional values become integers by rounding to nearest, halves to the even neighbour.
std::int32_t roundHalfEven(double value) {
    if (!std::isfinite(value))
        return 0;
    const double r =
        value - std::floor(value) == 0.5 ? 2.0 * std::round(value / 2.0) : std::round(value);
    if (r >= double(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (r <= double(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(r);
}

// A 16-bit boolean as a property of that type takes it: any non-zero value is true.
std::int16_t toBool16(std::int16_t value) {
    return value != 0 ? kTrue16 : kFalse16;
}

std::int16_t notBool16(std::int16_t value) {
    return static_cast<std::int16_t>(~value);
}

// The width of a frame divides the strip's HIMETRIC width by this, which is slightly larger
// than 2540 / 96, so p pixels come out a little under p and round to p.
constexpr double kHimetricPerPixel = 26.45836;
constexpr int kTwipsPerPixel = 15;
// Style values far outside 0 and 1 would ask for an unbounded frame table.
constexpr std::int64_t kMaxFrames = 4096;

} // namespace

iButton::iButton(QWidget* host) : surface_(std::make_unique<QtButtonSurface>(host)) {
    init();
}

iButton::iButton(std::unique_ptr<ButtonSurface> surface) : surface_(std::move(surface)) {
    init();
}

void iButton::init() {
    surface_->setEvents(this);
    // The hover timer runs from creation; its first tick with the pointer away stops it.
    surface_->setTimerEnabled(true);
    LoadFrames();
}

iButton::~iButton() {
    surface_->setTimerEnabled(false);
    surface_->setEvents(nullptr);
    Frames_.clear();
    BackPicture_.reset();
}

// ---------------------------------------------------------------- states

void iButton::cMouseAction(std::int32_t cAction, std::int16_t vComplePaint) {
    if (cAction != CurState_ || vComplePaint != 0) {
        CurState_ = cAction;
        DrawButton(cAction);
    }
}

std::int32_t iButton::GetState() const {
    if (surface_->enabled() != kTrue16)
        return StateDisabled;
    if (MouseIsDown_ != 0)
        return IsMouseOver() != 0 ? StatePressed : StateNormal;
    return IsMouseOver() != 0 ? StateHover : StateNormal;
}

std::int16_t iButton::IsMouseOver() const {
    const WindowHandle own = surface_->hwnd();
    if (own == 0 || !surface_->onScreen())
        return kFalse16; // no window on screen to be under the cursor; nothing to ask
    const WindowHandle under = surface_->windowFromPoint(surface_->cursorPos());
    return under == own ? kTrue16 : kFalse16;
}

void iButton::DrawFocus() {
    const int right = roundHalfEven(surface_->width() / surface_->twipsPerPixelX() - 3.0);
    const int bottom = roundHalfEven(surface_->height() / surface_->twipsPerPixelY() - 3.0);
    if (right <= 3 || bottom <= 3)
        return; // an empty rectangle draws nothing
    surface_->drawFocusRect(QRect(3, 3, right - 3, bottom - 3));
}

// ---------------------------------------------------------------- input

void iButton::surfaceMouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y) {
    if (MouseDown)
        MouseDown(Button, Shift, X, Y);
    LastButton_ = Button;
    if (Button == 1) {
        cMouseAction(StatePressed, kFalse16);
        MouseIsDown_ = kTrue16;
    }
}

void iButton::surfaceMouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y) {
    if (MouseMove)
        MouseMove(Button, Shift, X, Y);
    if (IsMouseOver() != 0 && MouseIn_ == 0) {
        cMouseAction(StateHover, kFalse16);
        MouseIn_ = kTrue16;
        surface_->setTimerEnabled(true);
        if (MouseOver)
            MouseOver();
    }
}

void iButton::surfaceMouseUp(std::int16_t Button, std::int16_t Shift, float X, float Y) {
    if (MouseUp)
        MouseUp(Button, Shift, X, Y);
    if (Button != 1)
        return;
    if (IsMouseOver() != 0) {
        if (Style_ == 1)
            Value_ = notBool16(Value_);
        cMouseAction(StateHover, kTrue16);
    } else {
        cMouseAction(StateNormal, kTrue16);
    }
    MouseIsDown_ = kFalse16;
}

void iButton::surfaceClick() {
    if (LastButton_ != 1)
        return;
    cMouseAction(GetState(), kTrue16);
    if (Click)
        Click();
}

void iButton::surfaceDblClick() {
    // The second press of a double click arrives only as this notification.
    if (LastButton_ == 1)
        cMouseAction(StatePressed, kFalse16);
    if (DBClick)
        DBClick();
}

void iButton::surfaceKeyDown(std::int16_t KeyCode, std::int16_t Shift) {
    if (KeyDown)
        KeyDown(KeyCode, Shift);
    if (KeyCode == 13) {
        ActivateFromKeyboard();
    } else if (KeyCode == 32) {
        cMouseAction(StatePressed, kTrue16);
        if (MouseIn_ == 0)
            DrawFocus();
    }
}

void iButton::surfaceKeyPress(std::int16_t KeyAscii) {
    if (KeyPress)
        KeyPress(KeyAscii);
}

void iButton::surfaceKeyUp(std::int16_t KeyCode, std::int16_t Shift) {
    if (KeyUP)
        KeyUP(KeyCode, Shift);
    if (KeyCode == 32)
        ActivateFromKeyboard();
}

void iButton::ActivateFromKeyboard() {
    // Enter at key down and Space at key up: toggle first, so Click sees the new Value; Click
    // comes last, since a handler may run a modal loop.
    if (Style_ == 1)
        Value_ = notBool16(Value_);
    cMouseAction(GetState(), kTrue16);
    if (MouseIn_ == 0)
        DrawFocus();
    if (Click)
        Click();
}

void iButton::surfaceGotFocus() {
    cMouseAction(GetState(), kTrue16);
    if (MouseIsDown_ == 0)
        DrawFocus();
}

void iButton::surfaceLostFocus() {
    cMouseAction(GetState(), kTrue16);
}

void iButton::surfaceTimer() {
    if (IsMouseOver() != 0) {
        if (MouseIsDown_ != 0)
            cMouseAction(StatePressed, kFalse16);
    } else if (MouseIsDown_ != 0) {
        cMouseAction(StateNormal, kFalse16); // keeps running, MouseIn stays
    } else {
        surface_->setTimerEnabled(false);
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
    double w = double(std::int32_t(BackPicture_->widthHimetric())) / kHimetricPerPixel;
    w = Style_ == 0 ? w / 5.0 : w / 10.0;
    return roundHalfEven(w);
}

std::int32_t iButton::FrameHeight() const {
    if (!BackPicture_)
        return 0;
    return roundHalfEven(double(std::int32_t(BackPicture_->heightHimetric())) / kHimetricPerPixel);
}

PicturePtr iButton::BitmapToPicture(QImage bitmap) {
    if (bitmap.isNull())
        return nullptr; // no picture: the frame is none
    return Picture::fromImage(std::move(bitmap));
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
            Frames_[std::size_t(i)] = CutFrame(strip->image(), int(w * i), 0, w, h);
        if (AutoSize_ != 0 && w > 0 && h > 0) {
            surface_->setWidth(w * kTwipsPerPixel); // each raises Resize, nested
            surface_->setHeight(h * kTwipsPerPixel);
        }
        FramesReady_ = kTrue16;
    }
    cMouseAction(GetState(), kTrue16);
    return true;
}

PicturePtr iButton::frame(std::size_t index) const {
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
    const double W = surface_->width();
    const double H = surface_->height();
    if (surface_->backStyle() != 0) {
        surface_->drawPicture(*f, 0, 0, W, H);
    } else if (AutoSize_ != 0) {
        surface_->setMaskPicture(f);
        surface_->drawPicture(*f, 0, 0, W, H);
    } else {
        // Opaque for the span of one paint, so the mask is the frame stretched to the size.
        surface_->setBackStyle(1);
        surface_->drawPicture(*f, 0, 0, W, H);
        surface_->setMaskPicture(surface_->image());
        surface_->setBackStyle(0);
    }
    return true;
}

bool iButton::DrawButton(std::int32_t state) {
    surface_->clear();
    if (!PaintFrame())
        return false;
    if (Caption_.isEmpty())
        return true;
    const double tw = surface_->textWidth(Caption_);
    const double th = surface_->textHeight(Caption_);
    const double W = surface_->width();
    const double H = surface_->height();
    const std::int32_t X = roundHalfEven(W / 2.0 - tw / 2.0);
    const std::int32_t Y = roundHalfEven(H / 2.0 - th / 2.0);
    if (state == StatePressed)
        surface_->setTextPosition(X + kTwipsPerPixel, Y + kTwipsPerPixel);
    else
        surface_->setTextPosition(X, Y);
    surface_->print(Caption_);
    return true;
}

// ---------------------------------------------------------------- size and life

void iButton::surfaceResize() {
    if (AutoSize_ != 0 && BackPicture_) {
        surface_->setWidth(FrameWidth() * kTwipsPerPixel); // nested Resize on a change
        surface_->setHeight(FrameHeight() * kTwipsPerPixel);
    }
    cMouseAction(GetState(), kTrue16);
}

void iButton::surfaceShow() {
    // Cut the frames of the loaded picture once, at the first showing.
    if (surface_->tag().isEmpty()) {
        if (!LoadFrames())
            return;
        surface_->setTag(QStringLiteral("1"));
    }
}

void iButton::Move(int leftTwips, int topTwips, int widthTwips, int heightTwips) {
    surface_->setPosition(leftTwips, topTwips);
    surface_->setSize(widthTwips, heightTwips);
}

void iButton::Move(int leftTwips, int topTwips) {
    surface_->setPosition(leftTwips, topTwips);
}

void iButton::setSize(int widthTwips, int heightTwips) {
    surface_->setSize(widthTwips, heightTwips);
}

int iButton::Left() const {
    return surface_->left();
}
int iButton::Top() const {
    return surface_->top();
}
int iButton::Width() const {
    return surface_->width();
}
int iButton::Height() const {
    return surface_->height();
}

QWidget* iButton::widget() const {
    return surface_->widget();
}

// ---------------------------------------------------------------- properties

void iButton::notify(const char* name) {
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
    return surface_->image();
}

std::int16_t iButton::cDrawMode() const {
    return surface_->drawMode();
}
void iButton::cDrawMode(std::int16_t vNewValue) {
    surface_->setDrawMode(vNewValue);
    if (DrawButton(GetState()))
        notify("cDrawMode");
}

QFont iButton::cFont() const {
    return surface_->font();
}
void iButton::cFont(const QFont& vNewValue) {
    surface_->setFont(vNewValue);
    if (DrawButton(GetState()))
        notify("cFont");
}

std::int32_t iButton::cForeColor() const {
    return surface_->foreColor();
}
void iButton::cForeColor(std::int32_t vNewValue) {
    surface_->setForeColor(vNewValue);
    if (DrawButton(GetState()))
        notify("cForeColor");
}

std::int16_t iButton::AutoSize() const {
    return AutoSize_;
}
void iButton::AutoSize(std::int16_t vNewValue) {
    AutoSize_ = toBool16(vNewValue);
    if (AutoSize_ != 0 && !LoadFrames())
        return;
    notify("AutoSize");
}

std::int16_t iButton::Value() const {
    return Value_;
}
void iButton::Value(std::int16_t vNewValue) {
    if (Style_ == 1) {
        Value_ = toBool16(vNewValue);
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
        notify("Style");
}

PicturePtr iButton::BackPicture() const {
    return BackPicture_;
}
void iButton::BackPicture(PicturePtr vNewValue) {
    BackPicture_ = std::move(vNewValue);
    if (LoadFrames())
        notify("BackPicture");
}

std::int16_t iButton::Enabled() const {
    return surface_->enabled();
}
void iButton::Enabled(std::int16_t vNewValue) {
    surface_->setEnabled(toBool16(vNewValue));
    cMouseAction(GetState(), kTrue16);
    notify("Enabled");
}

std::int32_t iButton::cBackStyle() const {
    return surface_->backStyle();
}
bool iButton::cBackStyle(std::int32_t tValue) {
    if (tValue < std::numeric_limits<std::int16_t>::min() ||
        tValue > std::numeric_limits<std::int16_t>::max())
        return false;
    if (!surface_->setBackStyle(static_cast<std::int16_t>(tValue)))
        return false;
    if (DrawButton(GetState()))
        notify("cBackStyle");
    return true;
}

QString iButton::Caption() const {
    return Caption_;
}
void iButton::Caption(const QString& vNewValue) {
    Caption_ = vNewValue;
    if (DrawButton(GetState()))
        notify("Caption");
}

// ---------------------------------------------------------------- saved properties

PropertyLoadResult iButton::LoadProperties(const PropertyStore& store) {
    const auto fail = [](const char* key) {
        return PropertyLoadResult{false, QString::fromLatin1(key)};
    };
    // Values are stored only: nothing is cut or repainted while reading.
    const auto picture = store.readPicture(QStringLiteral("BackPicture"), nullptr);
    if (!picture)
        return fail("BackPicture");
    BackPicture_ = *picture;

    const auto enabled = store.readBool(QStringLiteral("Enabled"), Bool16(true));
    if (!enabled)
        return fail("Enabled");
    surface_->setEnabled(enabled->value);

    const auto backStyle = store.readInt16(QStringLiteral("cBackStyle"), 1);
    if (!backStyle || !surface_->setBackStyle(*backStyle))
        return fail("cBackStyle");

    const auto caption = store.readText(QStringLiteral("Caption"), QString());
    if (!caption)
        return fail("Caption");
    Caption_ = *caption;

    const auto style = store.readInt32(QStringLiteral("Style"), 0);
    if (!style)
        return fail("Style");
    Style_ = *style;

    const auto autoSize = store.readBool(QStringLiteral("AutoSize"), Bool16(true));
    if (!autoSize)
        return fail("AutoSize");
    AutoSize_ = autoSize->value;

    const auto foreColor = store.readInt32(QStringLiteral("cForeColor"), surface_->foreColor());
    if (!foreColor)
        return fail("cForeColor");
    surface_->setForeColor(*foreColor);

    const auto font = store.readFont(QStringLiteral("cFont"), surface_->font());
    if (!font)
        return fail("cFont");
    surface_->setFont(*font);

    const auto drawMode = store.readInt16(QStringLiteral("cDrawMode"), surface_->drawMode());
    if (!drawMode)
        return fail("cDrawMode");
    surface_->setDrawMode(*drawMode);
    return {};
}

void iButton::SaveProperties(PropertyStore& store) const {
    store.write(QStringLiteral("BackPicture"), PropertyValue(BackPicture_),
                PropertyValue(PicturePtr()));
    store.write(QStringLiteral("Enabled"), PropertyValue(Bool16(surface_->enabled())),
                PropertyValue(Bool16(true)));
    store.write(QStringLiteral("Style"), PropertyValue(std::int32_t(Style_)),
                PropertyValue(std::int32_t(0)));
    store.write(QStringLiteral("cBackStyle"), PropertyValue(std::int16_t(surface_->backStyle())),
                PropertyValue(std::int16_t(1)));
    store.write(QStringLiteral("Caption"), PropertyValue(Caption_), PropertyValue(QString()));
    store.write(QStringLiteral("AutoSize"), PropertyValue(Bool16(AutoSize_)),
                PropertyValue(Bool16(true)));
    store.write(QStringLiteral("cFont"), PropertyValue(surface_->font()));
    store.write(QStringLiteral("cDrawMode"), PropertyValue(std::int16_t(surface_->drawMode())));
    store.write(QStringLiteral("cForeColor"), PropertyValue(std::int32_t(surface_->foreColor())));
}

} // namespace drevalo
