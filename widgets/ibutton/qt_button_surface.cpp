#include "widgets/ibutton/qt_button_surface.h"

#include "desktop/twips.h"

#include "widgets/ibutton/colors.h"
#include "widgets/ibutton/ibutton_accessible.h"
#include "widgets/ibutton/input_codes.h"

#include <QBitmap>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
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

// Draw modes (1 to 16) as Qt raster operations; 11 draws nothing.
bool CompositionFor(std::int16_t drawMode, QPainter::CompositionMode& mode) {
    switch (drawMode) {
    case 1:
        mode = QPainter::RasterOp_ClearDestination;
        return true; // black
    case 2:
        mode = QPainter::RasterOp_NotSourceAndNotDestination;
        return true; // not (S or D)
    case 3:
        mode = QPainter::RasterOp_NotSourceAndDestination;
        return true; // D and not S
    case 4:
        mode = QPainter::RasterOp_NotSource;
        return true;
    case 5:
        mode = QPainter::RasterOp_SourceAndNotDestination;
        return true;
    case 6:
        mode = QPainter::RasterOp_NotDestination;
        return true;
    case 7:
        mode = QPainter::RasterOp_SourceXorDestination;
        return true;
    case 8:
        mode = QPainter::RasterOp_NotSourceOrNotDestination;
        return true; // not (S and D)
    case 9:
        mode = QPainter::RasterOp_SourceAndDestination;
        return true;
    case 10:
        mode = QPainter::RasterOp_NotSourceXorDestination;
        return true;
    case 11:
        return false;
    case 12:
        mode = QPainter::RasterOp_NotSourceOrDestination;
        return true;
    case 14:
        mode = QPainter::RasterOp_SourceOrNotDestination;
        return true;
    case 15:
        mode = QPainter::RasterOp_SourceOrDestination;
        return true;
    case 16:
        mode = QPainter::RasterOp_SetDestination;
        return true;
    default:
        mode = QPainter::CompositionMode_SourceOver;
        return true; // kDrawModeCopy and others
    }
}

QStringList LinesOf(const QString& text) {
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

// Font metrics of the device the captions are drawn on (an image at the screen's dpi).
QFontMetricsF MetricsFor(const QFont& font) {
    static const QImage device(1, 1, QImage::Format_RGB32);
    return QFontMetricsF(font, &device);
}

} // namespace

// ------------------------------------------------------------------ widget

SurfaceWidget::SurfaceWidget(QtButtonSurface& owner, QWidget* host) : QWidget(host), owner_(owner) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // The keyboard focus comes by Tab only: a click leaves it where it was, so a user who
    // clicks a key goes on typing into the field.
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(true);       // moves are reported without a button held, as hover needs
    InstallButtonAccessibility(); // before anything asks how assistive technology sees this
}

SurfaceEvents* SurfaceWidget::Listener() const {
    return owner_.Listener();
}

void SurfaceWidget::paintEvent(QPaintEvent*) {
    // The persistent image, as it stands; the control is never asked.
    const QImage& image = owner_.EnsureImageMatchesWidget();
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPointF(0, 0), image);
}

void SurfaceWidget::resizeEvent(QResizeEvent*) {
    // A size set from outside the surface (a layout, say) is told to the control as well;
    // sizes set through the surface have been told already.
    if (size() != owner_.knownSize_) {
        owner_.knownSize_ = size();
        owner_.RebuildImage();
        if (auto* l = owner_.Listener())
            l->SurfaceResize();
    }
}

void SurfaceWidget::showEvent(QShowEvent*) {
    if (auto* l = owner_.Listener())
        l->SurfaceShow();
}

namespace {

// The three buttons the control knows; others (back, forward) are not the control's.
bool IsControlButton(Qt::MouseButton button) {
    return button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton;
}

} // namespace

void SurfaceWidget::mousePressEvent(QMouseEvent* event) {
    event->accept(); // a press on a button is the button's, never the window's
    if (!IsControlButton(event->button()))
        return;
    if (event->button() == Qt::LeftButton) {
        primaryHeld_ = true;
        afterDoubleClick_ = false;
    }
    const QPointF p = event->position();
    if (auto* l = owner_.Listener())
        l->SurfaceMouseDown(ToButtonMask(event->button()), ToShiftMask(event->modifiers()),
                            float(p.x() * kTwipsPerPixel), float(p.y() * kTwipsPerPixel));
}

void SurfaceWidget::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (!IsControlButton(event->button()))
        return;
    const QPointF p = event->position();
    const bool primary = event->button() == Qt::LeftButton;
    // A release completes a click when the primary press began here, it is not the release of
    // a double click, and the pointer is over the control by the control's own answer (which
    // honours a see-through mask), asked when the control has handled the release.
    const bool clickable = primary && primaryHeld_ && !afterDoubleClick_;
    if (primary) {
        primaryHeld_ = false;
        afterDoubleClick_ = false;
    }
    QPointer<SurfaceWidget> alive(this);
    if (auto* l = owner_.Listener())
        l->SurfaceMouseUp(ToButtonMask(event->button()), ToShiftMask(event->modifiers()),
                          float(p.x() * kTwipsPerPixel), float(p.y() * kTwipsPerPixel));
    if (clickable && alive && owner_.PointerOver())
        if (auto* l = owner_.Listener())
            l->SurfaceClick();
}

void SurfaceWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends the second press of a double click as this event; the control expects press,
    // release, click, double click, release, the double click for every one of its buttons.
    event->accept();
    if (!IsControlButton(event->button()))
        return;
    if (event->button() == Qt::LeftButton) {
        primaryHeld_ = true;
        afterDoubleClick_ = true;
    }
    if (auto* l = owner_.Listener())
        l->SurfaceDblClick();
}

void SurfaceWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    if (auto* l = owner_.Listener())
        l->SurfaceMouseMove(ToButtonMask(event->buttons()), ToShiftMask(event->modifiers()),
                            float(p.x() * kTwipsPerPixel), float(p.y() * kTwipsPerPixel));
}

void SurfaceWidget::keyPressEvent(QKeyEvent* event) {
    const std::int16_t code = ToKeyCode(*event, owner_.desktop_.UnshiftedKeySym(*event));
    // Delete is a key, not a character: Qt gives it U+007F as its text.
    const QString text = event->key() == Qt::Key_Delete ? QString() : event->text();
    QPointer<SurfaceWidget> alive(this);
    if (code != 0)
        if (auto* l = owner_.Listener())
            l->SurfaceKeyDown(code, ToShiftMask(event->modifiers()));
    if (alive && !text.isEmpty())
        if (auto* l = owner_.Listener())
            l->SurfaceKeyPress(std::int16_t(text.at(0).unicode()));
}

void SurfaceWidget::keyReleaseEvent(QKeyEvent* event) {
    // X11 reports a held key as release/press pairs; a held key has one key up, at the end.
    if (event->isAutoRepeat())
        return;
    const std::int16_t code = ToKeyCode(*event, owner_.desktop_.UnshiftedKeySym(*event));
    if (code != 0)
        if (auto* l = owner_.Listener())
            l->SurfaceKeyUp(code, ToShiftMask(event->modifiers()));
}

void SurfaceWidget::focusInEvent(QFocusEvent* event) {
    // The window's deactivation and popups take Qt's focus away and give it back without the
    // focus having moved inside the window; the control sees one focus gained and one lost.
    if (hasFocus_ &&
        (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason))
        return;
    hasFocus_ = true;
    if (auto* l = owner_.Listener())
        l->SurfaceGotFocus();
}

void SurfaceWidget::focusOutEvent(QFocusEvent* event) {
    if (!hasFocus_)
        return;
    if ((event->reason() == Qt::ActiveWindowFocusReason ||
         event->reason() == Qt::PopupFocusReason) &&
        window()->focusWidget() == this)
        return;
    hasFocus_ = false;
    if (auto* l = owner_.Listener())
        l->SurfaceLostFocus();
}

// ------------------------------------------------------------------ surface

QtButtonSurface::QtButtonSurface(QWidget* host, desktop::Desktop& desktop)
    : desktop_(desktop), widget_(new SurfaceWidget(*this, host)),
      foreColor_(std::int32_t(kColorButtonText)), font_(widget_->font()) {
    timer_.setInterval(50);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (auto* l = Listener())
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

void QtButtonSurface::Record(Command command) {
    commands_.push_back(std::move(command));
    if (widget_)
        widget_->update();
}

void QtButtonSurface::Render(QImage& target, const Command& c) const {
    if (target.isNull())
        return;
    switch (c.kind) {
    case Command::Kind::Clear:
        target.fill(c.color);
        return;
    case Command::Kind::Picture: {
        QPainter p(&target);
        c.picture->DrawInto(p, c.twips.x(), c.twips.y(), c.twips.width(), c.twips.height(),
                            kTwipsPerPixel);
        return;
    }
    case Command::Kind::Text: {
        QPainter::CompositionMode mode;
        if (!CompositionFor(c.drawMode, mode))
            return;
        QPainter p(&target);
        p.setCompositionMode(mode);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setFont(c.font);
        p.setPen(c.color);
        const QFontMetricsF fm = MetricsFor(c.font);
        // The text position snaps to whole pixels, so a caption is as sharp as the font allows
        // and the pressed offset is exactly one pixel.
        const double x = desktop::TwipsToPixels(c.position.x());
        double y = desktop::TwipsToPixels(c.position.y());
        for (const QString& line : LinesOf(c.text)) {
            p.drawText(QPointF(x, y + fm.ascent()), line);
            y += fm.height();
        }
        return;
    }
    case Command::Kind::Focus: {
        // A dotted outline: every other pixel of the border, inverted.
        const qreal dpr = target.devicePixelRatio();
        const QRect r = c.focus;
        const auto invert = [&](int x, int y) {
            if ((x + y) % 2 != 0)
                return;
            const int x0 = int(std::floor(x * dpr)), x1 = int(std::floor((x + 1) * dpr));
            const int y0 = int(std::floor(y * dpr)), y1 = int(std::floor((y + 1) * dpr));
            for (int py = std::max(0, y0); py < std::min(y1, target.height()); ++py) {
                auto* line = reinterpret_cast<QRgb*>(target.scanLine(py));
                for (int px = std::max(0, x0); px < std::min(x1, target.width()); ++px)
                    line[px] ^= 0x00FFFFFFu;
            }
        };
        const int left = r.left(), top = r.top();
        const int right = r.left() + r.width() - 1, bottom = r.top() + r.height() - 1;
        for (int x = left; x <= right; ++x) {
            invert(x, top);
            if (bottom != top)
                invert(x, bottom);
        }
        for (int y = top + 1; y < bottom; ++y) {
            invert(left, y);
            if (right != left)
                invert(right, y);
        }
        return;
    }
    }
}

QImage QtButtonSurface::RenderAll(qreal dpr) const {
    const QSize logical = widget_ ? widget_->size() : knownSize_;
    const QSize device(int(std::ceil(logical.width() * dpr)),
                       int(std::ceil(logical.height() * dpr)));
    if (device.isEmpty())
        return QImage();
    QImage img(device, QImage::Format_RGB32);
    img.setDevicePixelRatio(dpr);
    img.fill(BackColor());
    for (const Command& c : commands_)
        Render(img, c);
    return img;
}

// The persistent image's density: the screen's, but never below one pixel per logical pixel,
// since QPainter draws no finer than that (below 1 the window scales the finished picture).
static qreal ImageRatioOf(const QWidget* widget) {
    return widget ? std::max(1.0, widget->devicePixelRatioF()) : 1.0;
}

void QtButtonSurface::RebuildImage() const {
    const qreal dpr = ImageRatioOf(widget_);
    image_ = RenderAll(dpr);
    rendered_ = commands_.size();
}

const QImage& QtButtonSurface::EnsureImageMatchesWidget() const {
    if (widget_) {
        const qreal dpr = ImageRatioOf(widget_);
        const QSize logical = widget_->size();
        const QSize expected(int(std::ceil(logical.width() * dpr)),
                             int(std::ceil(logical.height() * dpr)));
        if (image_.size() != expected || (!image_.isNull() && image_.devicePixelRatio() != dpr))
            RebuildImage();
    }
    for (; rendered_ < commands_.size(); ++rendered_)
        Render(image_, commands_[rendered_]);
    return image_;
}

const QImage& QtButtonSurface::PersistentImage() const {
    return EnsureImageMatchesWidget();
}

void QtButtonSurface::Clear() {
    commands_.clear();
    rendered_ = 0;
    textX_ = 0;
    textY_ = 0;
    Command c{Command::Kind::Clear, BackColor(), {}, {}, {}, {}, {}, kDrawModeCopy, {}};
    Record(std::move(c));
}

void QtButtonSurface::DrawPicture(const Picture& picture, double x, double y, double width,
                                  double height) {
    Command c{Command::Kind::Picture,
              {},
              Picture::FromImage(picture.Image()),
              QRectF(x, y, width, height),
              {},
              {},
              {},
              kDrawModeCopy,
              {}};
    Record(std::move(c));
}

double QtButtonSurface::TextWidth(const QString& text) const {
    const QFontMetricsF fm = MetricsFor(font_);
    double w = 0;
    for (const QString& line : LinesOf(text))
        w = std::max(w, fm.horizontalAdvance(line));
    return w * kTwipsPerPixel;
}

double QtButtonSurface::TextHeight(const QString& text) const {
    return MetricsFor(font_).height() * double(LinesOf(text).size()) * kTwipsPerPixel;
}

void QtButtonSurface::SetTextPosition(double x, double y) {
    textX_ = x;
    textY_ = y;
}

void QtButtonSurface::Print(const QString& text) {
    Command c{Command::Kind::Text,
              ToQColor(std::uint32_t(foreColor_),
                       widget_ ? widget_->palette() : QGuiApplication::palette()),
              {},
              {},
              QPointF(textX_, textY_),
              text,
              font_,
              drawMode_,
              {}};
    const double h = TextHeight(text);
    Record(std::move(c));
    // The next text goes below this one, at the left edge.
    textX_ = 0;
    textY_ += h;
}

void QtButtonSurface::DrawFocusRect(const QRect& pixels) {
    Command c{Command::Kind::Focus, {}, {}, {}, {}, {}, {}, kDrawModeCopy, pixels};
    Record(std::move(c));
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
    return Picture::FromImage(RenderAll(1.0));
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
    image_ = QImage(); // remade at the new size when next read
    if (auto* l = Listener())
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
    // own to Qt, without a window of the display server behind it (fourteen of those would cost
    // the start a round trip each).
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
