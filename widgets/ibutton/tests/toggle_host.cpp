// A window with one toggle-style button (Style 1), for checking from outside what assistive
// technology sees of a toggle: the main window has none. Every Click prints the Value its
// handler sees, one line each, so a test can follow the control as well as the accessible view.
#include "widgets/ibutton/ibutton.h"
#include "widgets/ibutton/qt_button_surface.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget host;
    host.setWindowTitle(QStringLiteral("iButton toggle host"));
    host.resize(200, 100);

    // Ten 70 x 35 frames: normal, hover, pressed, disabled, up then down, each its own grey.
    QImage strip(700, 35, QImage::Format_RGB32);
    QPainter painter(&strip);
    for (int frame = 0; frame < 10; ++frame)
        painter.fillRect(frame * 70, 0, 70, 35, QColor::fromHsv(0, 0, 60 + frame * 18));
    painter.end();

    drevalo::iButton toggle(
        std::make_unique<drevalo::QtButtonSurface>(&host, drevalo::desktop::SystemDesktop()));
    drevalo::PropertyStore store;
    store.Write(QStringLiteral("style"), std::int32_t{1});
    store.Write(QStringLiteral("backpicture"), drevalo::Picture::FromImage(strip));
    store.Write(QStringLiteral("caption"), QStringLiteral("Toggle"));
    toggle.LoadProperties(store);
    toggle.Move(300, 300, 1050, 525);
    toggle.Click = [&toggle] {
        std::printf("Click Value=%d\n", int(toggle.Value()));
        std::fflush(stdout);
    };

    host.show();
    return QApplication::exec();
}
