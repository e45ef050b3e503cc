// The real surface's display list and its renderer (display_list.h).
#include "widgets/ibutton/display_list.h"

#include "desktop/twips.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace drevalo {
namespace {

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
        // The mode is left unset here, so the result must be tested before the mode is read.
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

} // namespace

// CR LF must be collapsed before lone CRs are turned, or the pair would count twice: "a\r\nb"
// gives two lines, not three. Empty text still gives one empty line.
QStringList TextLines(const QString& text) {
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

QFontMetricsF TextMetrics(const QFont& font) {
    // The one-pixel image only lends its resolution. Its pixel ratio is 1, so the metrics stay in
    // logical pixels whatever the target's ratio.
    static const QImage device(1, 1, QImage::Format_RGB32);
    return QFontMetricsF(font, &device);
}

namespace {

void Draw(QImage& target, const FillCommand& c) {
    target.fill(c.color);
}

void Draw(QImage& target, const PictureCommand& c) {
    QPainter p(&target);
    c.picture->DrawInto(p, c.twips.x(), c.twips.y(), c.twips.width(), c.twips.height(),
                        desktop::kTwipsPerPixel);
}

void Draw(QImage& target, const TextCommand& c) {
    QPainter::CompositionMode mode;
    if (!CompositionFor(c.drawMode, mode))
        return;
    QPainter p(&target);
    p.setCompositionMode(mode);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setFont(c.font);
    p.setPen(c.color);
    const QFontMetricsF fm = TextMetrics(c.font);
    // The text position snaps to whole pixels, so a caption is as sharp as the font allows and
    // the pressed offset is exactly one pixel.
    const double x = desktop::TwipsToPixels(c.twips.x());
    double y = desktop::TwipsToPixels(c.twips.y());
    for (const QString& line : TextLines(c.text)) {
        // drawText takes the baseline, so the ascent is added to the line's top.
        p.drawText(QPointF(x, y + fm.ascent()), line);
        y += fm.height();
    }
}

void Draw(QImage& target, const FocusCommand& c) {
    // A dotted outline: every other pixel of the border, inverted.
    const qreal dpr = target.devicePixelRatio();
    const QRect r = c.pixels;
    const auto invert = [&](int x, int y) {
        // The parity test uses logical pixels, so a dot grows with the ratio instead of thinning
        // out.
        if ((x + y) % 2 != 0)
            return;
        // Each logical pixel ends where the next begins, with no gap or overlap at fractional
        // ratios: at 1.5, pixel 0 covers device column 0 and pixel 1 covers columns 1 and 2.
        const int x0 = int(std::floor(x * dpr)), x1 = int(std::floor((x + 1) * dpr));
        const int y0 = int(std::floor(y * dpr)), y1 = int(std::floor((y + 1) * dpr));
        for (int py = std::max(0, y0); py < std::min(y1, target.height()); ++py) {
            // The cast needs a 32-bit format, which Render provides.
            auto* line = reinterpret_cast<QRgb*>(target.scanLine(py));
            for (int px = std::max(0, x0); px < std::min(x1, target.width()); ++px)
                line[px] ^= 0x00FFFFFFu;
        }
    };
    const int left = r.left(), top = r.top();
    // The last column and row inside the rectangle: left 3 and width 14 end at column 16.
    const int right = r.left() + r.width() - 1, bottom = r.top() + r.height() - 1;
    for (int x = left; x <= right; ++x) {
        invert(x, top);
        // A one-row outline must not be inverted twice, as the second pass would restore the
        // pixels.
        if (bottom != top)
            invert(x, bottom);
    }
    // The corners belong to the rows above, so the sides leave them out.
    for (int y = top + 1; y < bottom; ++y) {
        invert(left, y);
        if (right != left)
            invert(right, y);
    }
}

void Draw(QImage& target, const DrawCommand& command) {
    if (target.isNull())
        return;
    // A new command type needs its own Draw overload: without one, it would convert back to a
    // DrawCommand and recurse here endlessly.
    std::visit([&target](const auto& c) { Draw(target, c); }, command);
}

QSize DeviceSize(QSize logical, qreal ratio) {
    // Rounding up keeps a partly covered last pixel: 33 at ratio 1.25 is 41.25, so 42.
    return QSize(int(std::ceil(logical.width() * ratio)), int(std::ceil(logical.height() * ratio)));
}

} // namespace

void DisplayList::Clear(const QColor& back) {
    commands_.clear();
    // The kept image is not touched here; counting from zero makes the next Image() paint the new
    // fill over it.
    rendered_ = 0;
    commands_.emplace_back(std::in_place_type<FillCommand>, back);
}

void DisplayList::Add(DrawCommand command) {
    commands_.push_back(std::move(command));
}

QImage DisplayList::Render(QSize logical, qreal ratio, const QColor& back) const {
    const QSize device = DeviceSize(logical, ratio);
    if (device.isEmpty())
        return QImage();
    QImage img(device, QImage::Format_RGB32);
    // Set before any drawing, so that painters take logical coordinates.
    img.setDevicePixelRatio(ratio);
    img.fill(back);
    for (const DrawCommand& c : commands_)
        Draw(img, c);
    return img;
}

const QImage& DisplayList::Image() const {
    // Commands count as drawn even while the image is null; only Rebuild brings them back, by
    // replaying the whole list.
    for (; rendered_ < commands_.size(); ++rendered_)
        Draw(image_, commands_[rendered_]);
    return image_;
}

bool DisplayList::Fits(QSize logical, qreal ratio) const {
    // Size alone is not enough: 33 at 1.25 and 42 at 1 both give 42 device pixels.
    return image_.size() == DeviceSize(logical, ratio) &&
           (image_.isNull() || image_.devicePixelRatio() == ratio);
}

void DisplayList::Rebuild(QSize logical, qreal ratio, const QColor& back) const {
    image_ = Render(logical, ratio, back);
    // Render has drawn them all; drawing one again in Image() could undo it, as with the inverted
    // focus outline.
    rendered_ = commands_.size();
}

} // namespace drevalo
