// The window's background: sky, logo, title, the three field boxes, their labels and the link line.

#include "tools/assetgen/artwork.h"

#include "assets/painted_words.h"
#include "tools/assetgen/painting.h"

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace drevalo::assetgen {

namespace {

const Rgb kSkyTop{75, 180, 250};
const Rgb kSkyBottom{0, 31, 184};
const Rgb kCloud{150, 207, 246};

// x and y are picture coordinates in design pixels (whole at the pixel's
// centre); px and py name the output pixel, for the dither.
Rgb Sky(double x, double y, int px, int py) {
    const double t = y / 239.0;
    Rgb c = Mix(kSkyTop, kSkyBottom, std::pow(Smoothstep(0.12, 1.02, t), 1.1));
    // Pale clouds drift across the middle, strongest around row 60, thinning
    // above and below; stretched wide so they read as sky, not noise.
    const double band = std::exp(-std::pow((y - 62.0) / 38.0, 2.0));
    const double n = Fbm(x / 70.0, y / 22.0, 11u);
    const double cloud = Smoothstep(0.40, 0.74, n) * band;
    c = Mix(c, kCloud, 0.85 * cloud);
    // A faint glow low on the left keeps the dark bottom from looking flat.
    const double glow =
        std::exp(-(std::pow((x - 60.0) / 150.0, 2.0) + std::pow((y - 250.0) / 70.0, 2.0)));
    c = Mix(c, Rgb{20, 80, 215}, 0.35 * glow);
    const double d = Dither(px, py);
    return {c.r + d, c.g + d, c.b + d};
}

// Samples the sky at each output pixel's centre, so a denser picture shows
// the same sky, only finer.
void PaintSky(QImage& img, int scale) {
    const double offset = 0.5 / scale - 0.5;
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        const double sy = double(y) / scale + offset;
        for (int x = 0; x < img.width(); ++x)
            line[x] = ToRgb(Sky(double(x) / scale + offset, sy, x, y));
    }
}

QFont PixelFont(const QString& family, int px, bool bold = false) {
    QFont f(family);
    f.setPixelSize(px);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setKerning(true);
    return f;
}

// Text of the background. At design density the glyph cache draws it, hinted. On a denser
// picture the glyphs go through their outlines instead: the same layout, but with synthetic
// bold as strong as at design size (the transformed glyph cache emboldens by the unscaled size
// only).
void DrawText(QPainter& p, QPointF pen, const QString& text) {
    if (p.device()->devicePixelRatio() <= 1) {
        p.drawText(pen, text);
        return;
    }
    QPainterPath path;
    path.addText(pen, p.font(), text);
    p.fillPath(path, p.pen().color());
}

// Ink box of a text drawn with its baseline at y = 0 and pen at x = 0, taken
// from the rendered pixels (so synthetic bold and hinting are counted).
QRect InkBox(const QFont& font, const QString& text) {
    const QFontMetrics fm(font);
    const int pad = fm.height();
    QImage scratch(fm.horizontalAdvance(text) + 2 * pad, 3 * pad, QImage::Format_ARGB32);
    scratch.fill(Qt::transparent);
    {
        QPainter p(&scratch);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPoint(pad, 2 * pad), text);
    }
    int x0 = scratch.width(), y0 = scratch.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < scratch.height(); ++y)
        for (int x = 0; x < scratch.width(); ++x)
            if (qAlpha(scratch.pixel(x, y)) > 60) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0)
        return {};
    return QRect(QPoint(x0 - pad, y0 - 2 * pad), QPoint(x1 - pad, y1 - 2 * pad));
}

// Draws `text` with its ink centred vertically on `centreY` and starting at
// column `left` (or centred on `centreX` when `left` is negative). Pen and
// baseline stay on whole pixels so hinting keeps stems sharp.
void DrawLabel(QPainter& p, const QFont& font, const QString& text, QColor colour, int left,
               double centreX, double centreY) {
    const QRect ink = InkBox(font, text);
    const double x = left >= 0 ? left - ink.left() : centreX - (ink.left() + ink.right() + 1) / 2.0;
    const double y = centreY - (ink.top() + ink.bottom() + 1) / 2.0;
    p.setFont(font);
    p.setPen(colour);
    DrawText(p, QPointF(std::round(x), std::round(y)), text);
}

const QColor kTitleBlue(2, 64, 201);
const QColor kLabelBlue(0, 110, 189);
const QColor kLinkBlue(0, 152, 255);

void PaintLogo(QPainter& p, int x0, int y0) {
    // Four 8-pixel squares with a one-pixel gap: columns x0..x0+16.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col) {
            const QRectF r(x0 + col * 9, y0 + row * 9, 8, 8);
            // A soft light halo, as around the title's letters.
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(235, 246, 255, 110));
            p.drawRoundedRect(r.adjusted(-1, -1, 1, 1), 1.5, 1.5);
            QLinearGradient g(r.topLeft(), r.bottomLeft());
            g.setColorAt(0.0, QColor(22, 92, 222));
            g.setColorAt(1.0, QColor(2, 56, 186));
            p.setBrush(g);
            p.drawRect(r);
            // Top highlight: a glint that makes the squares read as tiles.
            p.setBrush(QColor(255, 255, 255, 60));
            p.drawRect(QRectF(r.left() + 1, r.top() + 1, r.width() - 2, 1));
        }
}

void PaintTitle(QPainter& p, const Fonts& fonts) {
    // Hinted glyphs for crisp stems; at 20 pixels the ink fills rows 7..21, leaving a pixel
    // above and below for the halo (rows 6..22).
    const QString title = QStringLiteral("Drevalo 2.0");
    const QFont font = PixelFont(fonts.title, 20, true);
    const QRect ink = InkBox(font, title);
    const QPoint pen(29 - ink.left(), 21 - ink.bottom());
    p.setFont(font);
    // The light outline: the same glyphs stamped around the letter at a
    // pixel's distance, faint enough to read as a glow rather than a stroke.
    p.setPen(QColor(236, 247, 255, 90));
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0)
                DrawText(p, pen + QPoint(dx, dy), title);
    p.setPen(kTitleBlue);
    DrawText(p, pen, title);
}

void PaintFieldBox(QPainter& p, int top) {
    const QRectF outer(16, top, 161, 31);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(179, 179, 179));
    p.drawRoundedRect(outer, 3.0, 3.0);
    p.setBrush(QColor(209, 209, 209));
    p.drawRoundedRect(outer.adjusted(1, 1, -1, -1), 2.0, 2.0);
    p.setBrush(QColor(232, 232, 232));
    p.drawRoundedRect(outer.adjusted(2, 2, -2, -2), 1.0, 1.0);
    p.setBrush(Qt::white);
    p.drawRect(outer.adjusted(3, 3, -3, -3));
}

// Whether a text is written in Han characters rather than in the Latin alphabet.
bool IsHan(const QString& text) {
    for (const QChar c : text)
        if (c.script() == QChar::Script_Han)
            return true;
    return false;
}

} // namespace

// The design's words, marked for Qt's translation tools; the link line's are the window's too.
constexpr const char* kSizeLabel = QT_TRANSLATE_NOOP("Background", "整数");

BackgroundWords TranslatedBackgroundWords() {
    return {QCoreApplication::translate("Background", kSizeLabel),
            QCoreApplication::translate("Background", drevalo::assets::kLinkLineWords)};
}

QString CheckWordsFit(const QImage& background, const QImage& plain, int scale) {
    const struct {
        const char* what;
        QRect place; // in design pixels
        QRect search;
    } words[] = {
        {"label", drevalo::assets::kSizeLabelPlace, QRect(QPoint(17, 54), QPoint(147, 82))},
        {"link line", drevalo::assets::kLinkLinePlace, QRect(QPoint(150, 212), QPoint(318, 238))},
    };
    QString faults;
    for (const auto& w : words) {
        const QRect search(w.search.topLeft() * scale, w.search.size() * scale);
        QRect ink;
        for (int y = search.top(); y <= search.bottom(); ++y)
            for (int x = search.left(); x <= search.right(); ++x) {
                const QRgb a = background.pixel(x, y), b = plain.pixel(x, y);
                const int d =
                    std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
                if (d > 24)
                    ink |= QRect(x, y, 1, 1);
            }
        const QRect place(w.place.topLeft() * scale, w.place.size() * scale);
        if (ink.isEmpty() || !place.contains(ink))
            faults += QStringLiteral("%1 at scale %2 inks columns %3 to %4, rows %5 to %6 "
                                     "(its place: columns %7 to %8, rows %9 to %10); ")
                          .arg(QString::fromLatin1(w.what))
                          .arg(scale)
                          .arg(ink.left())
                          .arg(ink.right())
                          .arg(ink.top())
                          .arg(ink.bottom())
                          .arg(place.left())
                          .arg(place.right())
                          .arg(place.top())
                          .arg(place.bottom());
    }
    return faults;
}

QImage PaintBackground(const Fonts& fonts, const BackgroundWords& words,
                       const WordsSetting& setting, int scale) {
    QImage img = OpaqueImage(320 * scale, 240 * scale);
    PaintSky(img, scale);
    // Everything below is laid out in design pixels; the painter draws it at
    // the picture's density, so text and edges are rendered, not enlarged.
    img.setDevicePixelRatio(scale);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        PaintLogo(p, 6, 6);
        PaintTitle(p, fonts);

        const QFont cjkLabel = PixelFont(fonts.sans, 14);
        // Every Latin label, the units included, shares one font so the three rows read alike.
        QFont latinLabel = PixelFont(fonts.sans, setting.labelPixels, true);
        latinLabel.setLetterSpacing(QFont::AbsoluteSpacing, setting.labelSpacing);
        struct Box {
            int top;
            const char* label;
            bool cjk;
            const char* unit;
        };
        // The size label is the design's Chinese or its translation; a Latin one is set like
        // FAT32 and NTFS below it.
        const std::array<Box, 3> boxes{{{53, nullptr, IsHan(words.sizeLabel), "GB"},
                                        {98, "FAT32", false, "MB"},
                                        {147, "NTFS", false, "MB"}}};
        for (const Box& b : boxes) {
            PaintFieldBox(p, b.top);
            const double centreY = b.top + 15.5; // middle of the white interior
            const QString label = b.label ? QString::fromUtf8(b.label) : words.sizeLabel;
            if (!label.isEmpty())
                DrawLabel(p, b.cjk ? cjkLabel : latinLabel, label, kLabelBlue, 22, 0, centreY);
            DrawLabel(p, latinLabel, QString::fromUtf8(b.unit), kLabelBlue, -1, 159, centreY);
        }

        // The link line: an invitation to the maker's web log, underlined as a link.
        const QString& link = words.linkLine;
        if (!link.isEmpty()) {
            const QFont linkFont = PixelFont(fonts.sans, setting.linkPixels);
            const QRect ink = InkBox(linkFont, link);
            p.setFont(linkFont);
            p.setPen(kLinkBlue);
            const QRect& place = drevalo::assets::kLinkLinePlace;
            const double baseX =
                std::round(place.left() + (place.width() - ink.width()) / 2 - ink.left());
            // The Chinese line hangs from the place's top row; a Latin one, whose capitals rise
            // higher at twice the density, sits centred in its rows.
            const double baseY = IsHan(link) ? std::round(place.top() - ink.top())
                                             : std::round((place.top() + place.bottom() + 1) / 2.0 -
                                                          (ink.top() + ink.bottom() + 1) / 2.0);
            DrawText(p, QPointF(baseX, baseY), link);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 152, 255, 150));
        // The underline: the link line's last row.
        const QRect& linkPlace = drevalo::assets::kLinkLinePlace;
        p.drawRect(QRectF(linkPlace.left(), linkPlace.bottom(), linkPlace.width(), 1));

        // The window's only edge: one design pixel wide at any density.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(QRect(0, 0, 320, 1), Qt::black);
        p.fillRect(QRect(0, 239, 320, 1), Qt::black);
        p.fillRect(QRect(0, 0, 1, 240), Qt::black);
        p.fillRect(QRect(319, 0, 1, 240), Qt::black);
    }
    img.setDevicePixelRatio(1);
    return img;
}

} // namespace drevalo::assetgen
