#include "tools/assetgen/preview.h"

#include "desktop/twips.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <array>
#include <cmath>
#include <stdexcept>

namespace drevalo::assetgen {
namespace {

QImage Load(const QString& path) {
    QImage img(path);
    if (img.isNull())
        throw std::runtime_error("cannot read " + path.toStdString());
    return img;
}

struct Button {
    int x, y;
    const char* strip;
    int frameWidth, frameHeight;
    const char* caption;
    bool wideFont;
};

// Places in pixels of the window's fourteen buttons.
constexpr std::array<Button, 14> kButtons{{
    {16, 192, "strip-wide.jpg", 70, 35, "复制", true},
    {104, 192, "strip-wide.jpg", 70, 35, "清空", true},
    {192, 56, "strip-digit.jpg", 35, 35, "1", false},
    {232, 56, "strip-digit.jpg", 35, 35, "2", false},
    {272, 56, "strip-digit.jpg", 35, 35, "3", false},
    {192, 96, "strip-digit.jpg", 35, 35, "4", false},
    {232, 96, "strip-digit.jpg", 35, 35, "5", false},
    {272, 96, "strip-digit.jpg", 35, 35, "6", false},
    {192, 136, "strip-digit.jpg", 35, 35, "7", false},
    {232, 136, "strip-digit.jpg", 35, 35, "8", false},
    {272, 136, "strip-digit.jpg", 35, 35, "9", false},
    {232, 176, "strip-digit.jpg", 35, 35, "0", false},
    {263, 1, "strip-minimize.jpg", 28, 28, "", false},
    {291, 1, "strip-close.jpg", 28, 28, "", false},
}};

} // namespace

QImage RenderPreview(const QString& assetsDir, const Fonts& fonts, int scale) {
    // The denser background where the preview is at least twice the size,
    // as the window picks it on such a display.
    const QImage background =
        Load(assetsDir + (scale >= 2 ? "/background@2x.jpg" : "/background.jpg"));
    QImage out(320 * scale, 240 * scale, QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform, scale != 1);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(scale, scale);
    p.drawImage(QRectF(0, 0, 320, 240), background);

    // Caption fonts: 9 pt and 10.5 pt at 96 dpi.
    QFont keyFont(fonts.sansAlt);
    keyFont.setPixelSize(12);
    QFont wideFont(fonts.sans);
    wideFont.setPixelSize(14);
    for (const Button& b : kButtons) {
        const QImage strip = Load(assetsDir + "/" + b.strip);
        p.drawImage(QRectF(b.x, b.y, b.frameWidth, b.frameHeight), strip,
                    QRectF(0, 0, b.frameWidth, b.frameHeight));
        const QString caption = QString::fromUtf8(b.caption);
        if (caption.isEmpty())
            continue;
        const QFont& font = b.wideFont ? wideFont : keyFont;
        const QFontMetricsF fm(font);
        // Centred in twips as the button does it, then back to pixels.
        const double tw = fm.horizontalAdvance(caption) * desktop::kTwipsPerPixel;
        const double th = fm.height() * desktop::kTwipsPerPixel;
        const double w = desktop::PixelsToTwips(b.frameWidth);
        const double h = desktop::PixelsToTwips(b.frameHeight);
        const int x = desktop::RoundHalfEven(w / 2 - tw / 2);
        const int y = desktop::RoundHalfEven(h / 2 - th / 2);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPointF(b.x + std::floor(desktop::TwipsToPixelsF(x)),
                           b.y + std::floor(desktop::TwipsToPixelsF(y)) + fm.ascent()),
                   caption);
    }
    p.end();
    return out;
}

} // namespace drevalo::assetgen
