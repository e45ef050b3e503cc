// drevalo-preview: the README's pictures of the window, docs/preview.png and
// docs/preview@2x.png, drawn by the window itself (Form1 on Qt's offscreen platform, in the
// design's Chinese) at rest, at the scale factors 1 and 2. Not part of the program; run it
// through the `regenerate-preview` target, after `regenerate-assets` when the artwork changed,
// since the window shows the pictures it was built with.
//
//   drevalo-preview SOURCE_DIR
//
// Qt fixes the scale factor when it starts, so each scale is drawn by a run of its own: the
// program starts itself once per scale with QT_SCALE_FACTOR set and --scale N.

#include "ui/form1.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

// The window at `scale`, written as a PNG without a resolution chunk (it is shown at its pixel
// size) to `path`; writes only when the bytes differ, so an unchanged file keeps its time.
int DrawAt(int& argc, char** argv, int scale, const QString& path) {
    QApplication app(argc, argv);
    // A caret that blinks would make the picture depend on the moment it is taken.
    QApplication::setCursorFlashTime(0);
    drevalo::Form1 form;
    form.show();
    QElapsedTimer waited;
    waited.start();
    while (!(form.windowHandle() != nullptr && form.windowHandle()->isExposed()) &&
           waited.elapsed() < 10000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    QApplication::processEvents();
    QImage image = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (image.size() != QSize(320 * scale, 240 * scale)) {
        std::fprintf(stderr, "drevalo-preview: the window came out %dx%d at scale %d\n",
                     image.width(), image.height(), scale);
        return 1;
    }
    image.setDevicePixelRatio(1);
    image.setDotsPerMeterX(0);
    image.setDotsPerMeterY(0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buffer, "png").write(image)) {
        std::fprintf(stderr, "drevalo-preview: cannot encode %s\n", qPrintable(path));
        return 1;
    }
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes) {
        std::printf("unchanged %s\n", qPrintable(path));
        return 0;
    }
    existing.close();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "drevalo-preview: cannot write %s\n", qPrintable(path));
        return 1;
    }
    std::printf("wrote     %s (%lld bytes)\n", qPrintable(path),
                static_cast<long long>(bytes.size()));
    return 0;
}

// Runs this program again for one scale and waits for it.
int RunAt(const char* self, int scale, const char* root) {
    const std::string factor = std::to_string(scale);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_SCALE_FACTOR", factor.c_str(), 1);
    const char* args[] = {self, "--scale", factor.c_str(), root, nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, self, nullptr, nullptr, const_cast<char**>(args), environ) != 0) {
        std::perror("drevalo-preview: cannot start itself");
        return 1;
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return 1;
    }
    return WEXITSTATUS(status);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && argv[1][0] != '-') {
        for (int scale : {1, 2}) {
            if (const int status = RunAt(argv[0], scale, argv[1]); status != 0) {
                return status;
            }
        }
        return 0;
    }
    if (argc == 4 && std::string(argv[1]) == "--scale" &&
        (std::string(argv[2]) == "1" || std::string(argv[2]) == "2")) {
        const int scale = std::atoi(argv[2]);
        const QString root = QString::fromLocal8Bit(argv[3]);
        int qtArgc = 1;
        return DrawAt(qtArgc, argv, scale,
                      root + (scale == 1 ? "/docs/preview.png" : "/docs/preview@2x.png"));
    }
    std::fprintf(stderr, "usage: drevalo-preview SOURCE_DIR\n");
    return 2;
}
