// QtButtonSurface, the real drawing surface of a button (qt_button_surface.h).
#include "widgets/ibutton/qt_button_surface.h"

#include "desktop/twips.h"

#include "widgets/ibutton/colors.h"
#include "widgets/ibutton/ibutton_accessible.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace drevalo {
namespace {

using desktop::kTwipsPerPixel;
using desktop::PixelsToTwips;

// A size in twips as whole pixels; a negative size is none.
int SizeToPixels(int twips) {
    return std::max(0, desktop::TwipsToPixels(twips));
}

// The surface's widget, made once Qt is told how assistive technology is to see it.
SurfaceWidget* NewSurfaceWidget(QWidget* host, const ButtonSurface& surface,
                                SurfaceWidgetOwner& owner, const desktop::Desktop& desktop) {
    InstallButtonAccessibility();
    return new SurfaceWidget(host, surface, owner, desktop);
}

} // namespace

QtButtonSurface::QtButtonSurface(QWidget* host, desktop::Desktop& desktop)
    : desktop_(desktop), widget_(NewSurfaceWidget(host, *this, *this, desktop)),
      foreColor_(std::int32_t(kColorButtonText)), font_(widget_->font()) {
    timer_.setInterval(50);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (auto* l = Events())
            l->SurfaceTimer();
    });
    // A surface whose widget went with its host draws nowhere and hovers nowhere.
    QObject::connect(widget_.data(), &QObject::destroyed, &timer_, [this] { timer_.stop(); });
    knownSize_ = widget_->size();
    RebuildImage();
    // A control is visible with its host. A host that is not shown yet shows it with itself;
    // on a host already on screen it is shown from the event loop, once the container has
    // handed over the saved properties and the size, so that its first show cuts the frames.
    if (host && host->isVisible()) {
        QPointer<SurfaceWidget> w = widget_;
        QMetaObject::invokeMethod(
            w.data(),
            [w] {
                if (w && !w->testAttribute(Qt::WA_WState_ExplicitShowHide))
                    w->show();
            },
            Qt::QueuedConnection);
    }
}

QtButtonSurface::~QtButtonSurface() {
    timer_.stop();
    SetEvents(nullptr);
    delete widget_.data();
}

QColor QtButtonSurface::BackColor() const {
    const QPalette pal = widget_ ? widget_->palette() : QGuiApplication::palette();
    return ToQColor(kColorWindowBackground, pal);
}

void QtButtonSurface::Record(DrawCommand command) {
    display_.Add(std::move(command));
    if (widget_)
        widget_->update();
}

QSize QtButtonSurface::LogicalSize() const {
    return widget_ ? widget_->size() : knownSize_;
}

// The persistent image's density: the screen's, but never below one pixel per logical pixel,
// since QPainter draws no finer than that (below 1 the window scales the finished picture).
static qreal ImageRatioOf(const QWidget* widget) {
    return widget ? std::max(1.0, widget->devicePixelRatioF()) : 1.0;
}

void QtButtonSurface::RebuildImage() const {
    display_.Rebuild(LogicalSize(), ImageRatioOf(widget_), BackColor());
}

const QImage& QtButtonSurface::EnsureImageMatchesWidget() const {
    if (widget_ && !display_.Fits(widget_->size(), ImageRatioOf(widget_)))
        RebuildImage();
    return display_.Image();
}

void QtButtonSurface::WidgetResized(QSize size) {
    // A size set from outside the surface (a layout, say) is told to the control as well;
    // sizes set through the surface have been told already.
    if (size == knownSize_)
        return;
    knownSize_ = size;
    RebuildImage();
    if (auto* l = Events())
        l->SurfaceResize();
}

void QtButtonSurface::ReportAccessibleStateChange(bool pressedChanged, bool checkedChanged) {
    NotifyButtonStateChanged(widget_.data(), pressedChanged, checkedChanged);
}

const QImage& QtButtonSurface::PersistentImage() const {
    return EnsureImageMatchesWidget();
}

void QtButtonSurface::Clear() {
    textX_ = 0;
    textY_ = 0;
    display_.Clear(BackColor());
    if (widget_)
        widget_->update();
}

void QtButtonSurface::DrawPicture(const Picture& picture, double x, double y, double width,
                                  double height) {
    Record(PictureCommand{Picture::SharingPixels(picture), QRectF(x, y, width, height)});
}

double QtButtonSurface::TextWidth(const QString& text) const {
    const QFontMetricsF fm = TextMetrics(font_);
    double w = 0;
    for (const QString& line : TextLines(text))
        w = std::max(w, fm.horizontalAdvance(line));
    return w * kTwipsPerPixel;
}

double QtButtonSurface::TextHeight(const QString& text) const {
    return TextMetrics(font_).height() * double(TextLines(text).size()) * kTwipsPerPixel;
}

void QtButtonSurface::SetTextPosition(double x, double y) {
    textX_ = x;
    textY_ = y;
}

void QtButtonSurface::Print(const QString& text) {
    TextCommand c{QPointF(textX_, textY_), text, font_,
                  ToQColor(std::uint32_t(foreColor_),
                           widget_ ? widget_->palette() : QGuiApplication::palette()),
                  drawMode_};
    const double h = TextHeight(text);
    Record(std::move(c));
    // The next text goes below this one, at the left edge.
    textX_ = 0;
    textY_ += h;
}

void QtButtonSurface::DrawFocusRect(const QRect& pixels) {
    Record(FocusCommand{pixels});
}

void QtButtonSurface::SetEnabled(std::int16_t value) {
    enabled_ = value != 0 ? std::int16_t(-1) : std::int16_t(0);
    if (widget_)
        widget_->setEnabled(enabled_ != 0);
}

bool QtButtonSurface::SetBackStyle(std::int16_t value) {
    if (value != 0 && value != 1)
        return false;
    backStyle_ = value;
    ApplyMask();
    return true;
}

void QtButtonSurface::SetMaskPicture(PicturePtr picture) {
    maskPicture_ = std::move(picture);
    ApplyMask();
}

void QtButtonSurface::ApplyMask() {
    if (!widget_)
        return;
    if (backStyle_ != 0) {
        if (maskApplied_) {
            widget_->clearMask();
            maskApplied_ = false;
        }
        return;
    }
    // Visible only where the mask picture, at the top-left at its own size, is not magenta.
    QRegion region;
    if (maskPicture_ && !maskPicture_->Image().isNull()) {
        const QImage rgb = maskPicture_->Image().convertToFormat(QImage::Format_RGB32);
        const QImage bits = rgb.createMaskFromColor(ToQColor(kColorMagenta).rgb(), Qt::MaskInColor);
        region = QRegion(QBitmap::fromImage(bits));
    }
    // An empty region would mean "no mask" to Qt; a region off the widget shows nothing.
    if (region.isEmpty())
        region = QRegion(-2, -2, 1, 1);
    if (!maskApplied_ || region != appliedMask_) {
        widget_->setMask(region);
        appliedMask_ = region;
        maskApplied_ = true;
    }
}

PicturePtr QtButtonSurface::Image() const {
    // At one image pixel per logical pixel, the size the control works in.
    const QImage& image = EnsureImageMatchesWidget();
    if (!image.isNull() && image.devicePixelRatio() == 1.0)
        return Picture::FromImage(image.copy());
    return Picture::FromImage(display_.Render(LogicalSize(), 1.0, BackColor()));
}

int QtButtonSurface::Width() const {
    return PixelsToTwips(widget_ ? widget_->width() : knownSize_.width());
}
int QtButtonSurface::Height() const {
    return PixelsToTwips(widget_ ? widget_->height() : knownSize_.height());
}

void QtButtonSurface::ApplySize(int widthPixels, int heightPixels) {
    const QSize size(widthPixels, heightPixels);
    if (!widget_ || size == widget_->size())
        return;
    knownSize_ = size; // told below, nested, whatever Qt does with its own resize event
    widget_->resize(size);
    display_.Discard(); // remade at the new size when next read
    if (auto* l = Events())
        l->SurfaceResize();
}

void QtButtonSurface::SetWidth(int twips) {
    ApplySize(SizeToPixels(twips), widget_ ? widget_->height() : 0);
}

void QtButtonSurface::SetHeight(int twips) {
    ApplySize(widget_ ? widget_->width() : 0, SizeToPixels(twips));
}

void QtButtonSurface::SetSize(int widthTwips, int heightTwips) {
    ApplySize(SizeToPixels(widthTwips), SizeToPixels(heightTwips));
}

int QtButtonSurface::Left() const {
    return widget_ ? PixelsToTwips(widget_->x()) : 0;
}
int QtButtonSurface::Top() const {
    return widget_ ? PixelsToTwips(widget_->y()) : 0;
}

void QtButtonSurface::SetPosition(int leftTwips, int topTwips) {
    if (widget_)
        widget_->move(desktop::TwipsToPixels(leftTwips), desktop::TwipsToPixels(topTwips));
}

WindowHandle QtButtonSurface::hwnd() const {
    // The surface widget itself identifies the button's window: it is a child window of its
    // own to Qt, without a window of the display server behind it (one of those a button would
    // cost the start a round trip each).
    return WindowHandle(reinterpret_cast<std::uintptr_t>(widget_.data()));
}

DrawingContext QtButtonSurface::hdc() const {
    return DrawingContext(reinterpret_cast<std::uintptr_t>(&EnsureImageMatchesWidget()));
}

bool QtButtonSurface::OnScreen() const {
    if (!widget_ || !widget_->isVisible())
        return false;
    const QWindow* window = widget_->window()->windowHandle();
    return window != nullptr && window->isExposed();
}

QPoint QtButtonSurface::CursorPos() const {
    return desktop_.CursorPos();
}

WindowHandle QtButtonSurface::WindowFromPoint(const QPoint& screen) const {
    // The deepest widget under the point, identified as hwnd() identifies a surface; none
    // where a foreign window lies over it.
    return WindowHandle(reinterpret_cast<std::uintptr_t>(desktop_.WidgetAt(screen)));
}

void QtButtonSurface::SetTimerEnabled(bool on) {
    if (on) {
        if (!timer_.isActive())
            timer_.start();
    } else {
        timer_.stop();
    }
}

} // namespace drevalo
