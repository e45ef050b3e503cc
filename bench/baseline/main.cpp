// The bare Qt window the benchmarks compare Drevalo with: the same size and kind of
// top-level window, three line edits and a 10 ms timer, and nothing else.
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);

    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setFixedSize(320, 240);
    window.setWindowTitle(QStringLiteral("drevalo-baseline"));

    for (int i = 0; i < 3; ++i) {
        auto* field = new QLineEdit(&window);
        field->setGeometry(16, 16 + i * 40, 288, 28);
    }

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &window, [] {});
    poll.start(10);

    window.show();
    return app.exec();
}
