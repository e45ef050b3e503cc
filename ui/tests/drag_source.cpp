// A window that drags a text, for the window's drop tests on Wayland and X11: a plain magenta
// square without a frame, a colour the window never shows, so a test finds it on the screen by
// its colour; a press on it starts the drag of the text given, and "drag ended ACTION" (Qt's
// drop action, 0 for none) goes to standard output once the drag is over. With --hang, asked
// for the text it sends it only after a minute, as a source that hangs.
//
//   drag_source [--hang] TEXT
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QThread>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <utility>

namespace {

class HungText final : public QMimeData {
protected:
    QVariant retrieveData(const QString& type, QMetaType as) const override {
        QThread::sleep(60);
        return QMimeData::retrieveData(type, as);
    }
};

class DragSource : public QWidget {
public:
    DragSource(QString text, bool hangs) : text_(std::move(text)), hangs_(hangs) {
        setWindowFlag(Qt::FramelessWindowHint);
        setFixedSize(100, 100);
        setAutoFillBackground(true);
        setPalette(QPalette(QColor(255, 0, 255)));
    }

protected:
    void mousePressEvent(QMouseEvent*) override {
        auto* drag = new QDrag(this);
        QMimeData* data = hangs_ ? new HungText : new QMimeData;
        data->setText(text_);
        drag->setMimeData(data);
        const Qt::DropAction done = drag->exec(Qt::CopyAction);
        std::printf("drag ended %d\n", static_cast<int>(done));
        std::fflush(stdout);
    }

private:
    QString text_;
    bool hangs_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool hangs = argc == 3 && std::strcmp(argv[1], "--hang") == 0;
    if (argc != (hangs ? 3 : 2)) {
        std::fprintf(stderr, "usage: drag_source [--hang] TEXT\n");
        return 2;
    }
    DragSource source(QString::fromLocal8Bit(argv[argc - 1]), hangs);
    source.show();
    return QApplication::exec();
}
