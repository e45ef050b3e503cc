// drevalo-predecode IN OUT: decodes the picture file IN (any format Qt reads) and writes it to
// OUT in the layout of decoded_picture.h. Run by the build for the window's JPEG pictures.

#include "assets/decoded_picture.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv); // image plugins are found through it
    if (argc != 3) {
        std::fprintf(stderr, "usage: drevalo-predecode IN OUT\n");
        return 2;
    }
    const QString in = QString::fromLocal8Bit(argv[1]), out = QString::fromLocal8Bit(argv[2]);
    QImageReader reader(in);
    const QImage image = reader.read();
    if (image.isNull()) {
        std::fprintf(stderr, "drevalo-predecode: %s: %s\n", argv[1],
                     qPrintable(reader.errorString()));
        return 1;
    }
    QFile file(out);
    const QByteArray bytes = drevalo::assets::DecodedPictureBytes(image);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        std::fprintf(stderr, "drevalo-predecode: %s: %s\n", argv[2],
                     qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}
