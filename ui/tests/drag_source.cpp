// A Wayland window that drags a text, for the window's drop test: a plain magenta square without
// a frame, a colour the window never shows, so a test finds it on the screen by its colour; a
// press on it starts the drag of the text given, and "drag ended ACTION" (Qt's drop action, 0
// for none) goes to standard output once the drag is over.
//
//   drag_source TEXT
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>

#include <cstdio>
#include <utility>

namespace {

class DragSource : public QWidget {
public:
    explicit DragSource(QString text) : text_(std::move(text)) {
        setWindowFlag(Qt::FramelessWindowHint);
        setFixedSize(100, 100);
        setAutoFillBackground(true);
        setPalette(QPalette(QColor(255, 0, 255)));
    }

protected:
    void mousePressEvent(QMouseEvent*) override {
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setText(text_);
        drag->setMimeData(data);
        const Qt::DropAction done = drag->exec(Qt::CopyAction);
        std::printf("drag ended %d\n", static_cast<int>(done));
        std::fflush(stdout);
    }

private:
    QString text_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: drag_source TEXT\n");
        return 2;
    }
    DragSource source(QString::fromLocal8Bit(argv[1]));
    source.show();
    return QApplication::exec();
}
