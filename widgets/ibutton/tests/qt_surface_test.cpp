// The real drawing surface on Qt's offscreen platform: pixels, caption, focus rectangle, mask
// and the order of Qt's input as the control sees it.
#include "widgets/ibutton/colors.h"
#include "widgets/ibutton/ibutton.h"
#include "widgets/ibutton/qt_button_surface.h"
#include "widgets/ibutton/tests/event_log.h"

#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace drevalo::testing {
namespace {

const QRgb kSlot[5] = {qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 200), qRgb(200, 200, 0),
                       qRgb(0, 200, 200)};
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kMagenta = qRgb(255, 0, 255);
const QRgb kHostGreen = qRgb(0, 128, 0);

// A five-slot strip, 35 x 35 frames; paint(x, y, slot) gives each pixel.
template <typename F> PicturePtr Strip(F paint) {
    QImage img(175, 35, QImage::Format_RGB32);
    for (int x = 0; x < 175; ++x)
        for (int y = 0; y < 35; ++y)
            img.setPixel(x, y, paint(x % 35, y, x / 35));
    return Picture::FromImage(img);
}

PicturePtr SlotColourStrip() {
    return Strip([](int, int, int s) { return kSlot[s]; });
}
PicturePtr WhiteStrip() {
    return Strip([](int, int, int) { return kWhite; });
}

struct QtFixture {
    QWidget host;
    std::unique_ptr<iButton> button;
    std::vector<std::string> log;

    explicit QtFixture(PicturePtr picture, std::int16_t backStyle = 1,
                       const QString& caption = {}) {
        QCursor::setPos(3000, 3000); // far from every window
        host.resize(200, 100);
        QPalette pal = host.palette();
        pal.setColor(QPalette::Window, QColor(kHostGreen));
        host.setPalette(pal);
        host.setAutoFillBackground(true);
        button = std::make_unique<iButton>(
            std::make_unique<QtButtonSurface>(&host, desktop::SystemDesktop()));
        LogEvents(*button, log);
        button->MouseOver = [this] { log.push_back("MouseOver"); };
        button->MouseOut = [this] { log.push_back("MouseOut"); };
        // A press here also says where it was.
        button->MouseDown = [this](std::int16_t& b, std::int16_t&, float& x, float& y) {
            log.push_back("MouseDown " + std::to_string(b) + " " + std::to_string(int(x)) + "," +
                          std::to_string(int(y)));
        };

        PropertyStore store;
        store.Write("backpicture", picture);
        store.Write("cbackstyle", backStyle);
        store.Write("caption", caption);
        store.Write("cforecolor", std::int32_t(0x000000));
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(14);
        store.Write("cfont", font);
        store.Write("cdrawmode", std::int16_t(13));
        EXPECT_TRUE(button->LoadProperties(store));
        button->Move(300, 300, 1000, 1000); // 20, 20 pixels; AutoSize snaps to 35 x 35
        host.show();
    }

    QtButtonSurface& Surface() { return static_cast<QtButtonSurface&>(button->Surface()); }
    QWidget& Widget() { return *button->Widget(); }
    QImage Image() { return Surface().PersistentImage().convertToFormat(QImage::Format_RGB32); }
    QImage Shown() { return Widget().grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The pointer goes where the event is, on screen: the surface asks the desktop whether it is
    // over the button.
    void Send(QEvent::Type type, QPointF at, Qt::MouseButton b, Qt::MouseButtons held) {
        const QDeadlineTimer until(5000);
        while (!host.windowHandle()->isExposed() && !until.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCursor::setPos(Widget().mapToGlobal(at.toPoint()));
        QMouseEvent e(type, at, Widget().mapToGlobal(at), b, held, Qt::NoModifier);
        QApplication::sendEvent(&Widget(), &e);
    }
    void Key(QEvent::Type type, int k, const QString& text, bool autoRepeat = false) {
        QKeyEvent e(type, k, Qt::NoModifier, text, autoRepeat);
        QApplication::sendEvent(&Widget(), &e);
    }
};

// The pixel at a logical position of an image kept at a device pixel ratio.
QRgb At(const QImage& img, int x, int y) {
    const qreal dpr = img.devicePixelRatio();
    return img.pixel(int(x * dpr), int(y * dpr));
}

// The bounding box of the pixels that are not white.
QRect InkBox(const QImage& img) {
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) != (kWhite & 0xFFFFFF))
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST(QtSurface, EachStateShowsItsSlotAndTheWindowShowsThePersistentImage) {
    QtFixture f(SlotColourStrip());
    EXPECT_EQ(f.button->Width(), 525);
    EXPECT_EQ(f.Widget().size(), QSize(35, 35));
    EXPECT_EQ(f.Widget().pos(), QPoint(20, 20));
    for (int state : {0, 1, 2, 3}) {
        SCOPED_TRACE(state);
        f.button->cMouseAction(state, -1);
        const QImage img = f.Image();
        const QImage shown = f.Shown();
        for (const QPoint p : {QPoint(0, 0), QPoint(17, 17), QPoint(34, 34)}) {
            EXPECT_EQ(At(img, p.x(), p.y()), kSlot[state]);
            EXPECT_EQ(At(shown, p.x(), p.y()), kSlot[state]);
        }
    }
}

// The surface draws what was recorded when its image is read or painted: several states
// shown in a row with nothing read between them leave the image of the last one alone, as
// drawn by a button that went there at once, and the window shows that image.
TEST(QtSurface, StatesShownInARowLeaveTheLastOnesImage) {
    QtFixture f(SlotColourStrip(), 1, QStringLiteral("X"));
    for (int state : {1, 2, 3, 1, 2})
        f.button->cMouseAction(state, -1);
    QtFixture once(SlotColourStrip(), 1, QStringLiteral("X"));
    once.button->cMouseAction(2, -1);
    const QImage img = f.Image();
    EXPECT_EQ(img, once.Image());
    EXPECT_EQ(At(img, 0, 0), kSlot[2]);
    EXPECT_FALSE(InkBox(img).isEmpty()); // the caption is there
    EXPECT_EQ(f.Shown(), img);
}

TEST(QtSurface, CaptionMovesOnePixelRightAndDownWhenPressed) {
    QtFixture f(WhiteStrip(), 1, QStringLiteral("X"));
    f.button->cMouseAction(1, -1);
    const QRect hover = InkBox(f.Image());
    f.button->cMouseAction(2, -1);
    const QRect pressed = InkBox(f.Image());
    ASSERT_FALSE(hover.isEmpty());
    const int px = int(f.Surface().PersistentImage().devicePixelRatio());
    EXPECT_EQ(pressed, hover.translated(px, px));
    // Centred: the ink lies about the middle of the 35-pixel button.
    EXPECT_NEAR(hover.center().x(), 17 * px, 3 * px);
    EXPECT_NEAR(hover.center().y(), 17 * px, 4 * px);
}

// Our reading of a system colour: the active group's colour, whatever the state of the button
// or of its window. The caption keeps the control's fore colour in every state; the frames
// alone show that a button is disabled.
TEST(QtSurface, SystemColoursAreTheActiveGroupsWhateverTheState) {
    QPalette pal;
    pal.setColor(QPalette::Active, QPalette::ButtonText, QColor(0, 0, 0));
    pal.setColor(QPalette::Inactive, QPalette::ButtonText, QColor(200, 0, 0));
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0, 200, 0));
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setCurrentColorGroup(group);
        EXPECT_EQ(ToQColor(kColorButtonText, pal), QColor(0, 0, 0)) << group;
    }
    QtFixture f(WhiteStrip(), 1, QStringLiteral("8"));
    pal.setCurrentColorGroup(QPalette::Active);
    f.host.setPalette(pal);
    f.button->cForeColor(std::int32_t(kColorButtonText));
    f.button->Enabled(0);
    ASSERT_EQ(f.button->CurState(), StateDisabled);
    const QImage img = f.Image();
    int dark = 0, tinted = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QColor c(img.pixel(x, y));
            dark += c.lightness() < 100;
            tinted += std::abs(c.red() - c.green()) > 40;
        }
    }
    EXPECT_GT(dark, 3);
    EXPECT_EQ(tinted, 0) << "the caption took another group's colour";
}

TEST(QtSurface, FocusRectangleInvertsDottedAndVanishesAtTheNextRepaint) {
    QtFixture f(WhiteStrip());
    f.Key(QEvent::KeyPress, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(f.log, (std::vector<std::string>{"KeyDown 13", "Click", "KeyPress 13"}));
    const QImage img = f.Image();
    const QRgb black = qRgb(0, 0, 0);
    // Left 3, top 3, right and bottom 35 - 3 = 32 (exclusive): every other border pixel.
    EXPECT_EQ(At(img, 3, 3), black);
    EXPECT_EQ(At(img, 4, 3), kWhite);
    EXPECT_EQ(At(img, 5, 3), black);
    EXPECT_EQ(At(img, 3, 5), black);
    EXPECT_EQ(At(img, 31, 31), black);
    EXPECT_EQ(At(img, 32, 32), kWhite);
    EXPECT_EQ(At(img, 2, 2), kWhite);
    EXPECT_EQ(At(img, 17, 17), kWhite);
    EXPECT_EQ(At(f.Shown(), 3, 3), black);
    f.button->cMouseAction(0, -1);
    EXPECT_EQ(At(f.Image(), 3, 3), kWhite);
    EXPECT_EQ(At(f.Shown(), 3, 3), kWhite);
}

TEST(QtSurface, MagentaIsSeeThroughUnderTransparentBackStyle) {
    // Left half of every frame magenta, right half the slot colour.
    QtFixture f(Strip([](int x, int, int s) { return x < 17 ? kMagenta : kSlot[s]; }), 0);
    EXPECT_EQ(f.button->cBackStyle(), 0);
    const QRegion mask = f.Widget().mask();
    EXPECT_FALSE(mask.contains(QPoint(5, 17)));
    EXPECT_TRUE(mask.contains(QPoint(25, 17)));
    const QImage host = f.host.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(At(host, 20 + 5, 20 + 17), kHostGreen);
    EXPECT_EQ(At(host, 20 + 25, 20 + 17), kSlot[0]);
    // Opaque again: the whole rectangle shows.
    ASSERT_TRUE(f.button->cBackStyle(1));
    EXPECT_TRUE(f.Widget().mask().isEmpty());
}

TEST(QtSurface, QtMouseOrderBecomesPressReleaseClickDoubleClickRelease) {
    QtFixture f(WhiteStrip());
    const QPointF at(2, 3);
    f.Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    f.Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    f.Send(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    f.Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    // A press released outside the control is no click.
    f.Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    f.Send(QEvent::MouseButtonRelease, QPointF(90, 3), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(f.log, (std::vector<std::string>{"MouseDown 1 30,45", "MouseUp 1", "Click", "DBClick",
                                               "MouseUp 1", "MouseDown 1 30,45", "MouseUp 1"}));
}

TEST(QtSurface, HeldSpaceHasOneKeyUpAtTheEnd) {
    QtFixture f(WhiteStrip());
    f.Key(QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "));
    f.Key(QEvent::KeyRelease, Qt::Key_Space, QStringLiteral(" "), true);
    f.Key(QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "), true);
    f.Key(QEvent::KeyRelease, Qt::Key_Space, QStringLiteral(" "));
    EXPECT_EQ(f.log, (std::vector<std::string>{"KeyDown 32", "KeyPress 32", "KeyDown 32",
                                               "KeyPress 32", "KeyUP 32", "Click"}));
}

TEST(QtSurface, FocusFromWindowActivationAndPopupsIsOneGainAndOneLoss) {
    QtFixture f(WhiteStrip());
    int gained = 0, lost = 0;
    const auto focus = [&](QWidget& w, QEvent::Type type, Qt::FocusReason reason) {
        QFocusEvent e(type, reason);
        QApplication::sendEvent(&w, &e);
    };
    // Count the notifications themselves.
    struct Counter final : SurfaceEvents {
        int& in;
        int& out;
        Counter(int& i, int& o) : in(i), out(o) {}
        void SurfaceMouseDown(std::int16_t, std::int16_t, float, float) override {}
        void SurfaceMouseMove(std::int16_t, std::int16_t, float, float) override {}
        void SurfaceMouseUp(std::int16_t, std::int16_t, float, float) override {}
        void SurfaceClick() override {}
        void SurfaceDblClick() override {}
        void SurfaceKeyDown(std::int16_t, std::int16_t) override {}
        void SurfaceKeyPress(std::int16_t) override {}
        void SurfaceKeyUp(std::int16_t, std::int16_t) override {}
        void SurfaceGotFocus() override { ++in; }
        void SurfaceLostFocus() override { ++out; }
        void SurfaceResize() override {}
        void SurfaceShow() override {}
        void SurfaceShownUnderPointer() override {}
        void SurfaceTimer() override {}
        AccessibleButtonState SurfaceAccessibleState() const override { return {}; }
        void SurfaceAccessiblePress() override {}
    } counter(gained, lost);
    f.Surface().SetEvents(&counter);
    f.Widget().setFocus(Qt::OtherFocusReason);
    focus(f.Widget(), QEvent::FocusIn, Qt::ActiveWindowFocusReason); // the first focus counts
    focus(f.Widget(), QEvent::FocusOut, Qt::PopupFocusReason);
    focus(f.Widget(), QEvent::FocusIn, Qt::PopupFocusReason);
    focus(f.Widget(), QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    focus(f.Widget(), QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    EXPECT_EQ(gained, 1);
    EXPECT_EQ(lost, 0);
    focus(f.Widget(), QEvent::FocusOut, Qt::TabFocusReason);
    focus(f.Widget(), QEvent::FocusIn, Qt::MouseFocusReason);
    EXPECT_EQ(gained, 2);
    EXPECT_EQ(lost, 1);
    f.Surface().SetEvents(nullptr);
}

TEST(QtSurface, DrawModesUseRasterOperations) {
    struct Case {
        std::int16_t mode;
        bool inked;
    };
    for (const Case c : {Case{13, false}, Case{7, true}, Case{11, false}}) {
        SCOPED_TRACE(c.mode);
        // White text on a white frame: invisible when copied, black where XOR-ed.
        QtFixture f(WhiteStrip(), 1, QStringLiteral("X"));
        f.button->cForeColor(0xFFFFFF);
        f.button->cDrawMode(c.mode);
        EXPECT_EQ(InkBox(f.Image()).isEmpty(), !c.inked);
    }
}

TEST(QtSurface, MouseOutArrivesAfterCreationWithoutMouseOver) {
    QtFixture f(WhiteStrip());
    EXPECT_TRUE(f.Surface().TimerEnabled());
    QDeadlineTimer deadline(10000);
    while (f.log.empty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(f.log, std::vector<std::string>{"MouseOut"});
    EXPECT_FALSE(f.Surface().TimerEnabled());
}

TEST(QtSurface, ButtonAddedToAShownHostCutsItsFramesAtItsFirstShow) {
    QWidget host;
    host.resize(100, 100);
    host.show();
    iButton b(std::make_unique<QtButtonSurface>(&host, desktop::SystemDesktop()));
    PropertyStore store;
    store.Write("backpicture", SlotColourStrip());
    ASSERT_TRUE(b.LoadProperties(store));
    b.Move(0, 0, 600, 600);
    EXPECT_EQ(b.FrameCount(), 0u);
    QCoreApplication::processEvents(); // the show is queued behind the container's set-up
    EXPECT_TRUE(b.Widget()->isVisible());
    EXPECT_EQ(b.FrameCount(), 4u);
    EXPECT_EQ(b.Width(), 525);
}

TEST(QtSurface, HiDpiImageAtTheDevicePixelRatio) {
    QtFixture f(SlotColourStrip(), 1, QStringLiteral("X"));
    f.button->cMouseAction(2, -1);
    const qreal dpr = f.Widget().devicePixelRatioF();
    if (qEnvironmentVariable("QT_SCALE_FACTOR") == QLatin1String("2")) {
        EXPECT_EQ(dpr, 2.0);
    }
    const QImage& img = f.Surface().PersistentImage();
    EXPECT_EQ(img.devicePixelRatio(), dpr);
    EXPECT_EQ(img.size(), (QSizeF(35, 35) * dpr).toSize());
    EXPECT_EQ(img.pixel(1, 1), kSlot[2]);
    // The control's picture of it stays in logical pixels.
    EXPECT_EQ(f.button->Image()->Image().size(), QSize(35, 35));
    EXPECT_EQ(f.button->Width(), 525);
}

} // namespace
} // namespace drevalo::testing
