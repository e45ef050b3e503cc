// The window moved between a plain screen and one of twice the density (the offscreen platform
// configured with both, see two_screens.json): it repaints, from the picture for that screen.
#include "shown_form1.h"

#include "assets/assets.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace drevalo {
namespace {

QScreen* ScreenWithRatio(qreal ratio) {
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->devicePixelRatio() == ratio) {
            return screen;
        }
    }
    return nullptr;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// Mean grey difference over the painted title, which no control covers.
double TitleDifference(const QImage& shown, const QImage& picture) {
    const QImage a = shown.convertToFormat(QImage::Format_RGB32);
    const QImage b = picture.convertToFormat(QImage::Format_RGB32);
    if (a.size() != b.size()) {
        return 255;
    }
    const int s = a.width() / 320;
    double sum = 0;
    int n = 0;
    for (int y = 6 * s; y < 23 * s; ++y) {
        for (int x = 6 * s; x < 243 * s; ++x, ++n) {
            sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
        }
    }
    return sum / n;
}

TEST(Form1OnTwoScreens, RepaintsFromThePictureForEachScreen) {
    QScreen* plain = ScreenWithRatio(1);
    QScreen* dense = ScreenWithRatio(2);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(dense, nullptr);
    testing::ShownForm1 window;
    ASSERT_TRUE(window.Show());
    Form1& form = window.form;
    PaintCounter counter;
    form.installEventFilter(&counter);

    for (QScreen* screen : {dense, plain, dense}) {
        SCOPED_TRACE(screen->name().toStdString());
        const int before = counter.paints;
        form.move(screen->geometry().topLeft() + QPoint(100, 100));
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.screen() == screen; }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return counter.paints > before; })) << "not repainted";
        const qreal ratio = screen->devicePixelRatio();
        EXPECT_EQ(form.devicePixelRatioF(), ratio);
        EXPECT_EQ(form.size(), QSize(320, 240));
        const QImage shown = form.grab().toImage();
        EXPECT_EQ(shown.size(), QSize(320, 240) * ratio);
        EXPECT_LT(TitleDifference(shown, assets::Background(ratio)), 1.0);
    }
}

} // namespace
} // namespace drevalo
