// drevalo-assetgen: paints the window's pictures and writes them into the
// source tree. Not part of the program; run it through the
// `regenerate-assets` target. Output is byte-for-byte reproducible: fixed
// font files, no time stamps, fixed JPEG quality and integer DCT.
//
//   drevalo-assetgen [--assets] [--inspect DIR] [--check-fit] SOURCE_DIR
//
// --assets   writes assets/*.jpg (background@2x.jpg too), app.ico, link.cur and the hicolor PNGs;
//            one background (at 1x and 2x) per language the window speaks
// --check-fit paints the backgrounds of every language and checks that the painted words stay
//            in their places, writing nothing (--assets checks the same before writing)
// --inspect  writes enlarged copies of every picture into DIR, for review
// With none of them, --assets is done. The README's previews of the window are drawn by the
// window itself: drevalo-preview (preview.cpp).

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>

#include <cstdio>
#include <stdexcept>

#include "tools/assetgen/artwork.h"
#include "tools/assetgen/jpegwriter.h"
#include "tools/assetgen/winformats.h"
#include "translations/language.h"

namespace {

using namespace drevalo::assetgen;
using drevalo::InstallTranslations;
using drevalo::Language;
using drevalo::LanguageCode;
using drevalo::Languages;
using drevalo::SourceLanguage;

// The backdrop is soft and forgiving; the strips are not: their slots start
// mid-block (28 and 35 are not multiples of 8), so only near-lossless
// quantisation keeps the disabled and spare slots equal to the normal one.
constexpr int kBackgroundQuality = 95;
constexpr int kStripQuality = 100;

QString RegisterFont(const QString& file, const QString& family) {
    if (!QFileInfo::exists(file))
        throw std::runtime_error("font file missing: " + file.toStdString() +
                                 " (scripts/install-packages.sh test installs it)");
    const int id = QFontDatabase::addApplicationFont(file);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.contains(family))
        throw std::runtime_error("font " + file.toStdString() + " does not provide " +
                                 family.toStdString());
    return family;
}

Fonts LoadFonts() {
    Fonts f;
    f.sans = RegisterFont("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "WenQuanYi Micro Hei");
    f.title = RegisterFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "DejaVu Sans");
    return f;
}

// Writes only when the bytes differ, so an unchanged file keeps its time.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes) {
        std::printf("unchanged %s\n", qPrintable(path));
        return;
    }
    existing.close();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
    std::printf("wrote     %s (%lld bytes)\n", qPrintable(path),
                static_cast<long long>(bytes.size()));
}

QByteArray Encode(const QImage& image, const char* format, int quality = -1) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image))
        throw std::runtime_error("cannot encode " + std::string(format) + ": " +
                                 writer.errorString().toStdString());
    return bytes;
}

QByteArray Jpeg(const QImage& image, int quality = kStripQuality) {
    return EncodeJpeg(image, quality);
}

QByteArray Png(QImage image) {
    // No resolution chunk: icons are used at their pixel size.
    image.setDotsPerMeterX(0);
    image.setDotsPerMeterY(0);
    return Encode(image, "png");
}

QByteArray AppIcon() {
    QList<IconImage> images;
    images.append({PaintEmblem(16), 8, IconPalette()});
    images.append({PaintEmblem(48), 32, {}});
    images.append({PaintEmblem(32), 32, {}});
    images.append({PaintEmblem(16), 32, {}});
    return EncodeIco(images);
}

// One background per language, with its words: the design's Chinese one keeps the plain
// name. Each at 1x and, for displays at 1.5 and 2 times, the same artwork painted at twice
// the density, so the painted title, labels and link line stay crisp.
struct Background {
    QString file;
    QImage picture;
};

// Each language's setting, by its code: the largest label size, then the widest letter spacing
// (1, 0.5 or none), whose FAT32 and size label end by column 55, and the largest link size
// (12 to 10) filling no more than its 110 columns. A new language needs its own row.
constexpr struct {
    const char* code;
    WordsSetting setting;
} kSettings[] = {
    {"zh_CN", {11, 1.0, 12}},
    {"en", {11, 1.0, 11}},
    {"de", {11, 0.5, 12}},
};

WordsSetting SettingOf(Language language) {
    for (const auto& [code, setting] : kSettings)
        if (LanguageCode(language) == QLatin1String(code))
            return setting;
    throw std::runtime_error("no row in kSettings (tools/assetgen/main.cpp) for " +
                             LanguageCode(language).toStdString());
}

// The name of a language's background without its ending: the source language's is plain.
QString BackgroundStem(Language language) {
    return language == SourceLanguage() ? QStringLiteral("background")
                                        : QStringLiteral("background-") + LanguageCode(language);
}

QList<Background> PaintBackgrounds(const Fonts& fonts) {
    QList<Background> out;
    QString faults;
    for (const Language language : Languages()) {
        const WordsSetting setting = SettingOf(language);
        if (!InstallTranslations(language))
            throw std::runtime_error("no translation built in for " +
                                     LanguageCode(language).toStdString());
        const BackgroundWords words = TranslatedBackgroundWords();
        const QString stem = BackgroundStem(language);
        for (const int scale : {1, 2}) {
            QImage picture = PaintBackground(fonts, words, setting, scale);
            const QString fault = CheckWordsFit(
                picture, PaintBackground(fonts, BackgroundWords{}, setting, scale), scale);
            if (!fault.isEmpty())
                faults += QStringLiteral("%1 (\"%2\", \"%3\"): %4\n")
                              .arg(LanguageCode(language), words.sizeLabel, words.linkLine, fault);
            out.append({stem + (scale == 2 ? "@2x.jpg" : ".jpg"), std::move(picture)});
        }
    }
    InstallTranslations(SourceLanguage());
    if (!faults.isEmpty())
        throw std::runtime_error("painted words do not fit (choose shorter ones):\n" +
                                 faults.toStdString());
    return out;
}

void WriteAssets(const QString& root, const Fonts& fonts) {
    const QString dir = root + "/assets";
    for (const Background& b : PaintBackgrounds(fonts))
        WriteFile(dir + "/" + b.file, Jpeg(b.picture, kBackgroundQuality));
    WriteFile(dir + "/strip-digit.jpg", Jpeg(PaintKeyStrip(35, 35, false)));
    WriteFile(dir + "/strip-wide.jpg", Jpeg(PaintKeyStrip(70, 35, true)));
    WriteFile(dir + "/strip-minimize.jpg", Jpeg(PaintMinimizeStrip()));
    WriteFile(dir + "/strip-close.jpg", Jpeg(PaintCloseStrip()));
    WriteFile(dir + "/app.ico", AppIcon());
    WriteFile(dir + "/link.cur", EncodeMonoCursor(PaintHandCursor(), 5, 0));
    for (int n : {16, 32, 48, 64, 128, 256})
        WriteFile(
            QStringLiteral("%1/dist/linux/share/icons/hicolor/%2x%2/apps/org.drevalo.Drevalo.png")
                .arg(root)
                .arg(n),
            Png(PaintEmblem(n)));
}

// Nearest-neighbour enlargement on a checkerboard, so single pixels and
// transparency can be judged by eye.
QImage Enlarge(const QImage& src, int factor) {
    QImage out(src.width() * factor, src.height() * factor, QImage::Format_RGB32);
    QPainter p(&out);
    for (int y = 0; y < out.height(); y += 8)
        for (int x = 0; x < out.width(); x += 8)
            p.fillRect(x, y, 8, 8,
                       ((x + y) / 8) % 2 ? QColor(200, 200, 200) : QColor(240, 240, 240));
    p.drawImage(QRect(0, 0, out.width(), out.height()), src);
    return out;
}

void WriteInspection(const QString& root, const QString& dir) {
    const QString a = root + "/assets/";
    struct Item {
        QString file;
        int factor;
    };
    QList<Item> items{{"strip-digit.jpg", 6},
                      {"strip-wide.jpg", 4},
                      {"strip-minimize.jpg", 8},
                      {"strip-close.jpg", 8},
                      {"link.cur", 12}};
    for (const Language language : Languages())
        items.append(
            {{BackgroundStem(language) + ".jpg", 3}, {BackgroundStem(language) + "@2x.jpg", 2}});
    for (const auto& item : items) {
        const QImage img(a + item.file);
        if (img.isNull())
            throw std::runtime_error("cannot read " + item.file.toStdString());
        WriteFile(dir + "/" + item.file + ".png", Png(Enlarge(img, item.factor)));
    }
    for (int n : {16, 32, 48})
        WriteFile(QStringLiteral("%1/emblem-%2.png").arg(dir).arg(n),
                  Png(Enlarge(PaintEmblem(n), 256 / n * 2)));
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    bool assets = false, checkFit = false;
    QString inspectDir, root;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == "--assets") {
            assets = true;
        } else if (args[i] == "--check-fit") {
            checkFit = true;
        } else if (args[i] == "--inspect" && i + 1 < args.size()) {
            inspectDir = args[++i];
        } else if (!args[i].startsWith("--") && root.isEmpty()) {
            root = args[i];
        } else {
            std::fprintf(stderr, "drevalo-assetgen: unexpected argument %s\n", qPrintable(args[i]));
            return 2;
        }
    }
    if (root.isEmpty() && !checkFit) {
        std::fprintf(
            stderr,
            "usage: drevalo-assetgen [--assets] [--inspect DIR] [--check-fit] SOURCE_DIR\n");
        return 2;
    }
    if (!assets && inspectDir.isEmpty() && !checkFit)
        assets = true;
    try {
        const Fonts fonts = LoadFonts();
        if (checkFit) {
            const qsizetype count = PaintBackgrounds(fonts).size();
            std::printf("the painted words of %lld backgrounds fit their places\n",
                        static_cast<long long>(count));
        }
        if (assets)
            WriteAssets(root, fonts);
        if (!inspectDir.isEmpty())
            WriteInspection(root, inspectDir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "drevalo-assetgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
