// The window on a scaled screen. This binary runs under QT_SCALE_FACTOR (1.5 and 2): the layout
// stays in logical pixels while the background is drawn from the dense picture, resampled
// smoothly where the scale is not its own.
#include "shown_form1.h"

#include "assets/assets.h"
#include "assets/painted_words.h"
#include "testing/outline.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace drevalo {
namespace {

// Mean absolute difference per channel of two images over one rectangle.
double MeanDifference(const QImage& a, const QImage& b, const QRect& r) {
    double sum = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * r.width() * r.height());
}

QRect ToDevice(const QRect& logical, qreal ratio) {
    return QRectF(logical.x() * ratio, logical.y() * ratio, logical.width() * ratio,
                  logical.height() * ratio)
        .toAlignedRect();
}

TEST(Form1Scaled, KeepsItsLayoutAndDrawsTheBackgroundCrispAndSmooth) {
    testing::ShownForm1 window;
    ASSERT_TRUE(window.Show());
    Form1& form = window.form;
    const qreal ratio = form.devicePixelRatioF();
    ASSERT_GT(ratio, 1.0) << "run with QT_SCALE_FACTOR above 1";
    EXPECT_EQ(form.size(), QSize(320, 240));

    const QImage shown = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QSize device(qRound(320 * ratio), qRound(240 * ratio));
    ASSERT_EQ(shown.size(), device);

    // The outline: black on all four sides, one logical pixel wide.
    testing::ExpectDarkOutline(shown, static_cast<int>(std::floor(ratio)));
    EXPECT_FALSE(testing::Dark(shown.pixel(qRound(2 * ratio), device.height() / 2)))
        << "outline too wide";

    // The painted title and link line: the dense picture brought to the device size smoothly,
    // not the design-size picture with its pixels repeated.
    const QImage dense = assets::Background(ratio)
                             .scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_RGB32);
    const QImage blocky = assets::Background()
                              .scaled(device, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                              .convertToFormat(QImage::Format_RGB32);
    for (const QRect& logical : {assets::kTitlePlace, assets::kLinkLinePlace}) {
        const QRect r = ToDevice(logical, ratio);
        const double toDense = MeanDifference(shown, dense, r);
        EXPECT_LT(toDense, 4.0) << logical.x() << "," << logical.y();
        EXPECT_LT(toDense * 2, MeanDifference(shown, blocky, r))
            << logical.x() << "," << logical.y();
    }

    // At a whole scale the title is drawn at device resolution: many of its 2 x 2 blocks are
    // not one repeated pixel.
    if (ratio == 2.0) {
        const QRect title = ToDevice(assets::kTitlePlace, ratio);
        int blocks = 0;
        int mixed = 0;
        for (int y = title.top(); y < title.bottom(); y += 2) {
            for (int x = title.left(); x < title.right(); x += 2) {
                const QRgb p = shown.pixel(x, y);
                ++blocks;
                mixed += p != shown.pixel(x + 1, y) || p != shown.pixel(x, y + 1) ||
                         p != shown.pixel(x + 1, y + 1);
            }
        }
        EXPECT_GT(mixed * 4, blocks) << mixed << " of " << blocks << " blocks differ inside";
    }
}

} // namespace
} // namespace drevalo
