// drevalo-convert-picture [--size N] IN OUT
// drevalo-convert-picture --hotspot NAME IN OUT
//
// Converts the committed picture file IN into OUT, in the format OUT's suffix names: .ppm
// for an opaque picture, .png for one with transparency. Both are read by Qt GUI itself, so
// the program loads no image plugin at start; decoding them costs far less than decoding
// the JPEG files. The build runs it for every picture the window uses.
//
//   --size N       IN is an icon file: its N x N image (the deepest one, where the file
//                  holds more); fails when it has none of that size
//   --hotspot NAME IN is a cursor file: OUT is a C++ header that defines the QPoint NAME
//                  as the hotspot IN's header records (Qt's cursor reader drops it)

#include "assets/picture_conversion.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include <cstdio>
#include <cstring>

namespace {

int Fail(const char* what, const QString& detail) {
    std::fprintf(stderr, "drevalo-convert-picture: %s: %s\n", what, qPrintable(detail));
    return 1;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv); // image plugins are found through it
    int size = 0;
    const char* hotspotName = nullptr;
    int i = 1;
    for (; i < argc && argv[i][0] == '-'; ++i) {
        if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
            size = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--hotspot") == 0 && i + 1 < argc) {
            hotspotName = argv[++i];
        } else {
            break;
        }
    }
    if (argc - i != 2) {
        std::fprintf(stderr, "usage: drevalo-convert-picture [--size N | --hotspot NAME] IN OUT\n");
        return 2;
    }
    const QString in = QString::fromLocal8Bit(argv[i]), out = QString::fromLocal8Bit(argv[i + 1]);

    QImage image;
    QByteArray bytes;
    if (size > 0 || hotspotName != nullptr) {
        QFile file(in);
        if (!file.open(QIODevice::ReadOnly))
            return Fail(argv[i], file.errorString());
        bytes = file.readAll();
    }
    if (hotspotName != nullptr) {
        const QPoint hotspot = drevalo::assets::CursorHotspot(bytes);
        const QByteArray text = QStringLiteral("#pragma once\n"
                                               "// Written by the build from %1; do not edit.\n"
                                               "#include <QPoint>\n"
                                               "namespace drevalo::assets {\n"
                                               "inline constexpr QPoint %2{%3, %4};\n"
                                               "} // namespace drevalo::assets\n")
                                    .arg(QFileInfo(in).fileName(), QString::fromLatin1(hotspotName))
                                    .arg(hotspot.x())
                                    .arg(hotspot.y())
                                    .toUtf8();
        if (!WriteFile(out, text))
            return Fail(argv[i + 1], QStringLiteral("cannot write"));
        return 0;
    }
    if (size > 0) {
        for (const QImage& candidate : drevalo::assets::IconImages(bytes)) {
            if (candidate.size() == QSize(size, size))
                image = candidate;
        }
        if (image.isNull())
            return Fail(argv[i], QStringLiteral("no %1 x %1 image").arg(size));
    } else {
        QImageReader reader(in);
        image = reader.read();
        if (image.isNull())
            return Fail(argv[i], reader.errorString());
    }

    const QByteArray format = QFileInfo(out).suffix().toLower().toLatin1();
    if (format == "ppm")
        image = image.convertToFormat(QImage::Format_RGB32);
    else if (format == "png")
        image = image.convertToFormat(QImage::Format_ARGB32);
    else
        return Fail(argv[i + 1], QStringLiteral("not .ppm or .png"));
    QImageWriter writer(out, format);
    if (!writer.write(image))
        return Fail(argv[i + 1], writer.errorString());
    return 0;
}
