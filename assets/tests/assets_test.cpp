// Geometry of the committed picture files, and the pictures as the program
// gets them from its resources.

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QtEndian>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "assets/assets.h"
#include "assets/painted_words.h"
#include "assets/picture_conversion.h"
#include "core/size_fields.h"
#include "desktop/twips.h"
#include "testing/outline.h"
#include "translations/language.h"
#include "ui/form1_design.h"

namespace {

// The source directory is fixed when the test is compiled, so the files are found whatever the
// working directory is.
const QString kSource = QStringLiteral(DREVALO_SOURCE_DIR);

// The stems of the committed backgrounds, one for each language the window speaks: the source
// language's is "background", every other's "background-<code>".
std::vector<std::string> BackgroundStems() {
    // The stems keep the order of Languages(): PicturesAreTheCommittedFilesPixelForPixel pairs
    // stem i with language i, so adding, dropping or sorting entries here would compare pictures
    // of different languages.
    std::vector<std::string> stems;
    for (const drevalo::Language& language : drevalo::Languages()) {
        stems.push_back(language == drevalo::SourceLanguage()
                            ? std::string("background")
                            : std::string("background-") + language.code);
    }
    return stems;
}

// A file that can't be opened gives an empty array rather than an error, so a test has to check
// for emptiness or size before it reads bytes at fixed places.
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QByteArray Asset(const char* name) {
    return ReadFile(kSource + "/assets/" + name);
}

// The cast goes through unsigned char because char may be signed: a byte 0xFF would otherwise
// widen to 4294967295 instead of 255. The index must lie inside the array, here and in the readers
// built on this one.
unsigned U8(const QByteArray& b, qsizetype at) {
    return static_cast<unsigned char>(b.at(at));
}
// The low byte comes first: 05 00 reads as 5. The shift binds tighter than the bitwise or, so no
// brackets are needed.
unsigned Le16(const QByteArray& b, qsizetype at) {
    return U8(b, at) | U8(b, at + 1) << 8;
}
std::uint32_t Le32(const QByteArray& b, qsizetype at) {
    return Le16(b, at) | std::uint32_t(Le16(b, at + 2)) << 16;
}
// JPEG stores its numbers high byte first, the reverse of the icon and cursor files: 01 40 reads
// as 320.
unsigned Be16(const QByteArray& b, qsizetype at) {
    return U8(b, at) << 8 | U8(b, at + 1);
}

// The frame rule of the button: HIMETRIC / 26.45836 / frames, half to even.
long FrameSize(int himetric, int frames) {
    // Dividing as floating point and rounding once at the end keeps a strip whose size was itself
    // rounded to HIMETRIC on its frame size: 4630 over 5 frames gives 34.998, so 35, where
    // truncation would give 34.
    return std::lrint(himetric / 26.45836 / frames);
}

// ---- JPEG files ------------------------------------------------------------

struct JpegInfo {
    // The defaults are what ParseJpeg returns for bytes that don't start as a JPEG, and they fail
    // the expectations of the JpegFile test.
    bool jfif = false;
    unsigned densityUnit = 0, densityX = 0, densityY = 0;
    // A list rather than one value, so that a second frame header or one that is not baseline
    // shows up in the comparison with {0xC0}.
    std::vector<unsigned> framesMarkers; // every SOFn seen
    unsigned precision = 0, components = 0, width = 0, height = 0;
};

// Walks the marker segments from the start of the file, noting the JFIF header and the frame
// headers, and stops at the first scan, at a byte that is not 0xFF where a marker is due, or when
// fewer than four bytes are left.
JpegInfo ParseJpeg(const QByteArray& b) {
    JpegInfo info;
    if (b.size() < 4 || Be16(b, 0) != 0xFFD8)
        return info;
    // Skips the two-byte start marker, which has no length field, unlike the segments the loop
    // steps over.
    qsizetype i = 2;
    bool firstSegment = true;
    while (i + 4 <= b.size() && U8(b, i) == 0xFF) {
        const unsigned marker = U8(b, i + 1);
        const unsigned length = Be16(b, i + 2);
        const qsizetype body = i + 4;
        // The length 5 is given because the identifier ends in a zero byte, which a plain C string
        // would drop. A JFIF header in any later segment is not accepted.
        if (marker == 0xE0 && firstSegment && b.mid(body, 5) == QByteArray("JFIF\0", 5)) {
            info.jfif = true;
            // The density unit follows the five identifier bytes and two version bytes, hence
            // offset 7.
            info.densityUnit = U8(b, body + 7);
            info.densityX = Be16(b, body + 8);
            info.densityY = Be16(b, body + 10);
        }
        // Frame headers use 0xC0 to 0xCF, but three codes in that range mean something else: 0xC4
        // Huffman tables, 0xC8 a reserved extension and 0xCC arithmetic coding conditions.
        // Counting those would report frames that don't exist.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
            marker != 0xCC) {
            info.framesMarkers.push_back(marker);
            info.precision = U8(b, body);
            // Height is stored before width, after the single precision byte.
            info.height = Be16(b, body + 1);
            info.width = Be16(b, body + 3);
            info.components = U8(b, body + 5);
        }
        if (marker == 0xDA)
            break; // entropy-coded data follows
        firstSegment = false;
        // The length counts its own two bytes but not the two of the marker. A segment at 2 with
        // length 16 is therefore followed by one at 2 + 2 + 16 = 20.
        i += 2 + length;
    }
    return info;
}

// A file name below assets/ and the size in pixels its frame header must state.
struct JpegCase {
    std::string file;
    unsigned width, height;
};

class JpegFile : public testing::TestWithParam<JpegCase> {};

TEST_P(JpegFile, IsBaselineJfifAt72DpiWithThreeEightBitComponents) {
    const JpegCase c = GetParam();
    const QByteArray bytes = Asset(c.file.c_str());
    // Stops here when the file is absent or empty, so the failure names the file instead of
    // listing wrong header values.
    ASSERT_FALSE(bytes.isEmpty()) << c.file;
    const JpegInfo info = ParseJpeg(bytes);
    EXPECT_TRUE(info.jfif) << "APP0 JFIF must be the first segment";
    EXPECT_EQ(info.densityUnit, 1u) << "density in dots per inch";
    EXPECT_EQ(info.densityX, 72u);
    EXPECT_EQ(info.densityY, 72u);
    // Comparing the whole list checks two things at once: there is exactly one frame header, and
    // it is the baseline one.
    EXPECT_EQ(info.framesMarkers, std::vector<unsigned>{0xC0}) << "one baseline frame";
    EXPECT_EQ(info.precision, 8u);
    EXPECT_EQ(info.components, 3u);
    EXPECT_EQ(info.width, c.width);
    EXPECT_EQ(info.height, c.height);
}

// Every background at 1x and 2x, and the strips.
std::vector<JpegCase> JpegCases() {
    std::vector<JpegCase> cases;
    for (const std::string& stem : BackgroundStems()) {
        cases.push_back({stem + ".jpg", 320, 240});
        cases.push_back({stem + "@2x.jpg", 640, 480});
    }
    // The strip widths are five frames side by side: 5 * 35 = 175, 5 * 70 = 350 and 5 * 28 = 140.
    // They have to agree with the frame sizes in the Strip cases.
    cases.insert(cases.end(), {{"strip-digit.jpg", 175, 35},
                               {"strip-wide.jpg", 350, 35},
                               {"strip-minimize.jpg", 140, 28},
                               {"strip-close.jpg", 140, 28}});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Assets, JpegFile, testing::ValuesIn(JpegCases()), [](const auto& info) {
    std::string n = info.param.file;
    for (char& ch : n)
        if (ch == '-' || ch == '.' || ch == '@')
            ch = '_';
    return n;
});

// ---- skin strips -----------------------------------------------------------

// Mean absolute difference per channel between two slots.
double SlotDifference(const QImage& img, int w, int a, int b) {
    // Slot k covers the columns k * w to k * w + w - 1, and both slots must lie inside the image.
    // The result runs from 0 for equal slots to 255 for black against white.
    double sum = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb p = img.pixel(a * w + x, y), q = img.pixel(b * w + x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * w * img.height());
}

// Averages each channel over one slot, with the integer division dropping the fraction. The sums
// stay small: the largest slot, 70 by 35, adds up to at most 624750 per channel.
QRgb SlotAverage(const QImage& img, int w, int slot) {
    long r = 0, g = 0, b = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb p = img.pixel(slot * w + x, y);
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
        }
    const long n = long(w) * img.height();
    return qRgb(int(r / n), int(g / n), int(b / n));
}

// The frame size is that of one slot, not of the strip; redHover picks which colour rule the hover
// and pressed slots are held to.
struct StripCase {
    const char* file;
    int frameWidth, frameHeight;
    bool redHover;
};

class Strip : public testing::TestWithParam<StripCase> {};

TEST_P(Strip, SlotsShowTheStatesAndNoMagenta) {
    const StripCase c = GetParam();
    // A file that can't be read gives a null image, which the size check below reports before any
    // pixel is asked for.
    const QImage img = QImage(kSource + "/assets/" + c.file).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(img.size(), QSize(5 * c.frameWidth, c.frameHeight));
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            // Magenta is the mask colour: nothing near it may appear.
            ASSERT_FALSE(qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) > 180)
                << c.file << " magenta-like pixel at " << x << "," << y;
        }
    // Disabled and spare slots look like normal; hover and pressed do not.
    EXPECT_LT(SlotDifference(img, c.frameWidth, 0, 3), 1.0);
    EXPECT_LT(SlotDifference(img, c.frameWidth, 0, 4), 1.0);
    // A mean of 4 levels is demanded for a visible state while the lookalike slots may differ by
    // less than 1, so small compression differences can't be taken for a state.
    EXPECT_GT(SlotDifference(img, c.frameWidth, 0, 1), 4.0);
    EXPECT_GT(SlotDifference(img, c.frameWidth, 0, 2), 4.0);
    const QRgb normal = SlotAverage(img, c.frameWidth, 0);
    const QRgb hover = SlotAverage(img, c.frameWidth, 1);
    const QRgb pressed = SlotAverage(img, c.frameWidth, 2);
    // A red hover is judged by its channels, since turning red need not make a button brighter;
    // the other strips are judged by grey value against the normal slot.
    if (c.redHover) {
        EXPECT_GT(qRed(hover), 150);
        EXPECT_LT(qBlue(hover), 100);
        EXPECT_LT(qRed(pressed), qRed(hover)) << "pressed is a darker red";
    } else {
        EXPECT_GT(qGray(hover), qGray(normal)) << "hover lightens";
        EXPECT_LT(qGray(pressed), qGray(normal)) << "pressed darkens";
    }
}

INSTANTIATE_TEST_SUITE_P(Assets, Strip,
                         testing::Values(StripCase{"strip-digit.jpg", 35, 35, false},
                                         StripCase{"strip-wide.jpg", 70, 35, false},
                                         StripCase{"strip-minimize.jpg", 28, 28, false},
                                         StripCase{"strip-close.jpg", 28, 28, true}),
                         [](const auto& info) {
                             std::string n = info.param.file;
                             for (char& ch : n)
                                 if (ch == '-' || ch == '.')
                                     ch = '_';
                             return n;
                         });

// The window glyphs move one pixel right and down when pressed: the pressed
// slot matches the normal one shifted by (1, 1) far better than unshifted.
TEST(Strip, PressedGlyphIsShiftedOnePixelRightAndDown) {
    for (const char* file : {"strip-minimize.jpg", "strip-close.jpg"}) {
        const QImage img =
            QImage(kSource + "/assets/" + file).convertToFormat(QImage::Format_RGB32);
        // The pixel reads below use a fixed slot width of 28, so the size has to be settled first.
        ASSERT_EQ(img.size(), QSize(140, 28)) << file;
        // Brightness relative to each slot's mean, so the darker pressed
        // colour does not count; only the glyph's place does.
        auto rel = [&](int slot, int x, int y) {
            // For example, a glyph pixel of 200 in a slot averaging 80 and one of 180 in a slot
            // averaging 60 both give 120, and count as equal.
            return qGray(img.pixel(slot * 28 + x, y)) - qGray(SlotAverage(img, 28, slot));
        };
        // Both sums run over the same 21 by 21 pixels of the normal slot and differ only in where
        // they look in the pressed slot, so they can be compared directly.
        double same = 0, shifted = 0;
        // The range 4 to 24 leaves out the button's border, and x + 1 and y + 1 reach 25 at most,
        // still inside the 28-pixel slot.
        for (int y = 4; y < 25; ++y)
            for (int x = 4; x < 25; ++x) {
                same += std::abs(rel(2, x, y) - rel(0, x, y));
                shifted += std::abs(rel(2, x + 1, y + 1) - rel(0, x, y));
            }
        // The shifted match must have less than half the error of the unshifted one: with 1000 for
        // unshifted, shifted has to stay below 500.
        EXPECT_LT(shifted * 2, same) << file;
    }
}

// ---- background ------------------------------------------------------------

// Every language, both densities: the outline is one design pixel (s device
// pixels) wide and the fields' places, where the window's design table puts
// them, are white, in design pixels times s.
TEST(Background, OutlineIsBlackAndTextFieldsLieOnWhite) {
    // Each file is paired with its device pixels per design pixel, by which all positions below
    // are multiplied.
    std::vector<std::pair<std::string, int>> pictures;
    for (const std::string& stem : BackgroundStems()) {
        pictures.insert(pictures.end(), {{stem + ".jpg", 1}, {stem + "@2x.jpg", 2}});
    }
    for (const auto& [file, s] : pictures) {
        SCOPED_TRACE(file);
        const QImage img =
            QImage(kSource + "/assets/" + file.c_str()).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(img.size(), QSize(320 * s, 240 * s));
        drevalo::testing::ExpectDarkOutline(img, s);
        // The first pixel inside the left outline at half height: (1, 120) at 1x and (2, 240) at
        // 2x.
        EXPECT_FALSE(drevalo::testing::Dark(img.pixel(s, 120 * s)))
            << "the edge is no wider than one design pixel";
        // The borderless text fields must show white around their text: every
        // pixel they cover is white in the picture.
        int fields = 0;
        for (const drevalo::design::Control& control : drevalo::design::kForm1Controls) {
            if (control.kind != drevalo::design::Kind::Field)
                continue;
            ++fields;
            const QRect f = drevalo::desktop::TwipsToPixels(control.place);
            // Position and size are both scaled. A field at (10, 20) of 30 by 15 covers x 20 to 79
            // and y 40 to 69 at 2x; right() and bottom() are the last pixels inside, hence the <=
            // in the loops.
            const QRect r(f.topLeft() * s, f.size() * s);
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    const QRgb p = img.pixel(x, y);
                    // Anything above 240 passes as white, which leaves room for JPEG rounding.
                    ASSERT_TRUE(qRed(p) > 240 && qGreen(p) > 240 && qBlue(p) > 240)
                        << control.name << " at " << f.x() << "," << f.y() << ": pixel " << x << ","
                        << y << " is not white";
                }
        }
        // Without this count the test would pass unnoticed if the design table held no control of
        // the Field kind.
        EXPECT_EQ(fields, drevalo::SizeFields::kFieldCount);
    }
}

// The dense background is the same artwork in the same places: reduced to
// the design size it differs from the design-size picture only in how edges
// fall on pixels; a title, label or link line one design pixel off would
// differ more.
TEST(Background, DenseCopyShowsTheSameArtworkInTheSamePlaces) {
    for (const std::string& stem : BackgroundStems()) {
        SCOPED_TRACE(stem);
        const QImage design = QImage(kSource + "/assets/" + stem.c_str() + ".jpg")
                                  .convertToFormat(QImage::Format_RGB32);
        const QImage dense = QImage(kSource + "/assets/" + stem.c_str() + "@2x.jpg")
                                 .convertToFormat(QImage::Format_RGB32);
        // The exact factor of two is what makes each design pixel match one 2 x 2 block, and keeps
        // the reads at 2 * x + 1 inside the dense picture.
        ASSERT_EQ(dense.size(), design.size() * 2);
        using Channel = int (*)(QRgb);
        // Each pixel of `small` at (x + dx, y) against the mean of the 2 x 2 block
        // of (x, y) in the dense picture, per channel.
        auto meanDifference = [&](const QImage& small, const QRect& r, int dx) {
            // Only the design-size picture is moved by dx; the dense blocks stay put. The caller
            // must keep the rectangle, moved by dx, inside the picture.
            double sum = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    const QRgb p = small.pixel(x + dx, y);
                    const QRgb q[] = {dense.pixel(2 * x, 2 * y), dense.pixel(2 * x + 1, 2 * y),
                                      dense.pixel(2 * x, 2 * y + 1),
                                      dense.pixel(2 * x + 1, 2 * y + 1)};
                    // The casts give the three functions one pointer type, which the braced list
                    // needs in order to be looped over.
                    for (Channel channel : {Channel(qRed), Channel(qGreen), Channel(qBlue)}) {
                        // An integer mean, so 10, 20, 30 and 41 give 101 / 4 = 25. The fraction
                        // lost is under one level, small beside the limit of 3.
                        const int m =
                            (channel(q[0]) + channel(q[1]) + channel(q[2]) + channel(q[3])) / 4;
                        sum += std::abs(channel(p) - m);
                    }
                }
            return sum / (3.0 * r.width() * r.height());
        };
        // The rectangle leaves out the outermost design pixel on all sides, where the outline is.
        EXPECT_LT(meanDifference(design, QRect(1, 1, 318, 238), 0), 3.0) << "whole picture";
        // The label's row runs on to its unit, GB.
        const QRect labelRow(drevalo::assets::kSizeLabelPlace.topLeft(),
                             QSize(148, drevalo::assets::kSizeLabelPlace.height()));
        for (const QRect& r :
             {drevalo::assets::kTitlePlace, labelRow, drevalo::assets::kLinkLinePlace}) {
            // No fixed limit is used for the text areas: the unmoved match only has to beat the
            // same area moved one pixel either way, which works however fine the lettering is.
            const double same = meanDifference(design, r, 0);
            EXPECT_LT(same, meanDifference(design, r, 1)) << r.x() << "," << r.y();
            EXPECT_LT(same, meanDifference(design, r, -1)) << r.x() << "," << r.y();
        }
    }
}

// ---- icon and cursor files ---------------------------------------------------

TEST(IconFile, HoldsTheFourImagesInOrderWithMasks) {
    const QByteArray b = Asset("app.ico");
    // The directory takes 70 bytes and the images 1384, 9640, 4264 and 1128, which adds up to
    // 16486.
    ASSERT_EQ(b.size(), 16486);
    EXPECT_EQ(Le16(b, 0), 0u);
    EXPECT_EQ(Le16(b, 2), 1u) << "type icon";
    ASSERT_EQ(Le16(b, 4), 4u);
    struct Entry {
        unsigned size, bits;
    };
    // In file order, which IconAndCursorAreTheCommittedFilesPixelForPixel relies on when it picks
    // entries 3, 2 and 1. The 16-pixel size comes twice, with 8 and with 32 bits.
    const Entry expected[] = {{16, 8}, {48, 32}, {32, 32}, {16, 32}};
    // Image data starts after the 6-byte header and four 16-byte directory entries, at 70.
    std::uint32_t offset = 6 + 4 * 16;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("image " + std::to_string(i));
        const qsizetype e = 6 + 16 * i;
        const unsigned n = expected[i].size, bits = expected[i].bits;
        EXPECT_EQ(U8(b, e), n);
        EXPECT_EQ(U8(b, e + 1), n);
        EXPECT_EQ(U8(b, e + 2), 0u) << "colour count (0 for 256 and more)";
        EXPECT_EQ(Le16(b, e + 4), 1u) << "planes";
        EXPECT_EQ(Le16(b, e + 6), bits);
        // Only the 8-bit image has a colour table, of 256 entries with four bytes each.
        const std::uint32_t palette = bits == 8 ? 256 * 4 : 0;
        const std::uint32_t xorBytes = n * n * bits / 8;
        // Mask rows hold one bit per pixel and are padded to four bytes: a 48-pixel row needs two
        // such words, 8 bytes, so the mask takes 8 * 48 = 384 bytes.
        const std::uint32_t andBytes = ((n + 31) / 32) * 4 * n;
        EXPECT_EQ(Le32(b, e + 8), 40 + palette + xorBytes + andBytes);
        EXPECT_EQ(Le32(b, e + 12), offset) << "images follow each other";
        const qsizetype h = offset;
        EXPECT_EQ(Le32(b, h), 40u) << "BITMAPINFOHEADER";
        EXPECT_EQ(Le32(b, h + 4), n);
        // The header gives twice the image's height because the colour bitmap and the mask are
        // stacked in one bitmap.
        EXPECT_EQ(Le32(b, h + 8), 2 * n) << "XOR and AND bitmaps";
        EXPECT_EQ(Le16(b, h + 14), bits);
        EXPECT_EQ(Le32(b, h + 16), 0u) << "uncompressed";
        offset += Le32(b, e + 8);
    }
    // Ending exactly at the file's size shows that nothing follows the last image.
    EXPECT_EQ(offset, 16486u);
}

TEST(CursorFile, OneMonochromeImageWithHotspotAtTheFingertip) {
    const QByteArray b = Asset("link.cur");
    // 326 is the 6-byte header, one 16-byte entry and 304 bytes of image: a 40-byte header, 8 of
    // palette and two masks of 32 rows by 4 bytes.
    ASSERT_EQ(b.size(), 326);
    EXPECT_EQ(Le16(b, 2), 2u) << "type cursor";
    EXPECT_EQ(Le16(b, 4), 1u);
    EXPECT_EQ(U8(b, 6), 32u);
    EXPECT_EQ(U8(b, 7), 32u);
    // A cursor's entry keeps the hotspot where an icon's entry has planes and bits per pixel.
    EXPECT_EQ(Le16(b, 10), 5u) << "hotspot x";
    EXPECT_EQ(Le16(b, 12), 0u) << "hotspot y";
    EXPECT_EQ(Le32(b, 14), 304u);
    EXPECT_EQ(Le32(b, 18), 22u);
    EXPECT_EQ(Le32(b, 22), 40u);
    EXPECT_EQ(Le32(b, 26), 32u);
    EXPECT_EQ(Le32(b, 30), 64u);
    EXPECT_EQ(Le16(b, 36), 1u) << "1 bit per pixel";
    // Palette black then white.
    EXPECT_EQ(Le32(b, 62), 0x00000000u);
    EXPECT_EQ(Le32(b, 66), 0x00FFFFFFu);
    // The hotspot pixel (5, 0) is opaque: bottom-up rows, so row 0 is the last
    // of the AND mask.
    const qsizetype andMask = 70 + 128;
    const qsizetype topRow = andMask + 31 * 4;
    // The leftmost pixel is the highest bit, so pixel 5 is 0x80 >> 5 = 0x04. A clear bit in the
    // AND mask means the pixel is drawn; a set bit lets the screen through.
    EXPECT_EQ(U8(b, topRow) & (0x80 >> 5), 0u) << "fingertip is drawn";
    EXPECT_NE(U8(b, topRow) & 0x80, 0u) << "corner is transparent";
}

TEST(CursorFile, HotspotReader) {
    const QByteArray good = Asset("link.cur");
    EXPECT_EQ(drevalo::assets::CursorHotspot(good), QPoint(5, 0));
    // Thirteen bytes end one short of the hotspot, whose y takes bytes 12 and 13.
    EXPECT_EQ(drevalo::assets::CursorHotspot(good.left(13)), QPoint(0, 0)) << "truncated";
    // The icon is a telling case: its first entry has planes 1 and 8 bits in those bytes, so a
    // reader that ignored the file type would return (1, 8).
    EXPECT_EQ(drevalo::assets::CursorHotspot(Asset("app.ico")), QPoint(0, 0)) << "not a cursor";
    EXPECT_EQ(drevalo::assets::CursorHotspot({}), QPoint(0, 0));
}

TEST(DesktopIcons, EachHicolorSizeIsASquarePngWithAlpha) {
    for (int n : {16, 32, 48, 64, 128, 256}) {
        const QString path =
            QStringLiteral("%1/dist/linux/share/icons/hicolor/%2x%2/apps/org.drevalo.Drevalo.png")
                .arg(kSource)
                .arg(n);
        // The reader works out the format from the file; a file it can't open leaves the format
        // empty and fails the first expectation.
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), "png") << n;
        const QImage img = reader.read();
        EXPECT_EQ(img.size(), QSize(n, n)) << n;
        EXPECT_TRUE(img.hasAlphaChannel()) << n;
        EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0) << "transparent corner at " << n;
    }
}

// ---- resources as the program gets them --------------------------------------

struct ResourceCase {
    const char* name;
    // A pointer to the accessor rather than a picture, so nothing is loaded until the test runs
    // and the test can call it twice.
    std::shared_ptr<drevalo::Picture> (*get)();
    long frameWidth, frameHeight;
};

class ResourceStrip : public testing::TestWithParam<ResourceCase> {};

TEST_P(ResourceStrip, LoadsOnceAndCutsToItsFrameSize) {
    const ResourceCase c = GetParam();
    const auto picture = c.get();
    ASSERT_NE(picture, nullptr);
    // Comparing shared pointers compares addresses, so a second picture with equal content would
    // fail.
    EXPECT_EQ(c.get(), picture) << "every button of a kind shares one picture";
    // A strip has five frames across and one down, hence the divisors 5 and 1.
    EXPECT_EQ(FrameSize(picture->WidthHimetric(), 5), c.frameWidth);
    EXPECT_EQ(FrameSize(picture->HeightHimetric(), 1), c.frameHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Assets, ResourceStrip,
    testing::Values(ResourceCase{"digit", &drevalo::assets::DigitStrip, 35, 35},
                    ResourceCase{"wide", &drevalo::assets::WideStrip, 70, 35},
                    ResourceCase{"minimize", &drevalo::assets::MinimizeStrip, 28, 28},
                    ResourceCase{"close", &drevalo::assets::CloseStrip, 28, 28}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Resources, DenseBackgroundAboveRatioOne) {
    using drevalo::assets::Background;
    for (qreal ratio : {1.5, 2.0, 3.0}) {
        // The dense picture has ratio 2 whatever ratio above 1 was asked for, so it measures 640 /
        // 2 = 320 by 240 in design units even at 1.5 or 3.
        const QImage image = Background(ratio);
        EXPECT_EQ(image.size(), QSize(640, 480)) << ratio;
        EXPECT_EQ(image.devicePixelRatio(), 2.0) << ratio;
        EXPECT_EQ(image.deviceIndependentSize(), QSizeF(320, 240)) << ratio;
    }
    // Ratios below 1 and zero count as 1 and give the design-size picture.
    for (qreal ratio : {1.0, 0.5, 0.0}) {
        EXPECT_EQ(Background(ratio), Background()) << ratio;
        EXPECT_EQ(Background(ratio).devicePixelRatio(), 1.0) << ratio;
    }
}

// The build converts the committed files for the resources: what the program gets is
// exactly what decoding the committed file gives.
TEST(Resources, PicturesAreTheCommittedFilesPixelForPixel) {
    using namespace drevalo::assets;
    std::vector<std::pair<std::string, QImage>> cases = {
        {"background.jpg", Background()},
        {"background@2x.jpg", Background(2)},
        {"background.jpg", Background(1, "none")}, // no picture of its own: the design's
        {"strip-digit.jpg", DigitStrip()->Image()},
        {"strip-wide.jpg", WideStrip()->Image()},
        {"strip-minimize.jpg", MinimizeStrip()->Image()},
        {"strip-close.jpg", CloseStrip()->Image()},
    };
    const std::vector<std::string> stems = BackgroundStems();
    for (std::size_t i = 0; i < stems.size(); ++i) {
        // Relies on BackgroundStems() having one stem per language in the order of Languages().
        const QString code = drevalo::LanguageCode(drevalo::Languages()[i]);
        cases.push_back({stems[i] + ".jpg", Background(1, code)});
        cases.push_back({stems[i] + "@2x.jpg", Background(2, code)});
    }
    for (const auto& [file, image] : cases) {
        const QImage committed =
            QImage(kSource + "/assets/" + file.c_str()).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(committed.isNull()) << file;
        // Checked on its own because image equality also depends on the format, and a mismatch
        // there would otherwise look like wrong pixels.
        EXPECT_EQ(image.format(), QImage::Format_RGB32) << file;
        EXPECT_EQ(image.size(), committed.size()) << file;
        // The ratio is set on a copy, since the loop's image is const; the committed file is
        // loaded with ratio 1.
        QImage comparable = image;
        comparable.setDevicePixelRatio(1);
        EXPECT_TRUE(comparable == committed) << file << " differs from the committed picture";
    }
}

// The icon's images and the cursor as the program gets them are the committed files'
// images, pixel for pixel (compared premultiplied, as the window system is given them).
TEST(Resources, IconAndCursorAreTheCommittedFilesPixelForPixel) {
    // Premultiplying drops the colour hidden under fully transparent pixels, so differences nobody
    // could see don't fail the comparison.
    auto comparable = [](const QImage& image) {
        return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    QImageReader icoReader(kSource + "/assets/app.ico", "ico");
    const QIcon icon = drevalo::assets::AppIcon();
    // The deepest image of each size: entries 3, 2 and 1 of the file.
    const std::pair<int, int> sizes[] = {{16, 3}, {32, 2}, {48, 1}};
    for (const auto& [size, entry] : sizes) {
        ASSERT_TRUE(icoReader.jumpToImage(entry)) << size;
        const QImage committed = icoReader.read();
        ASSERT_EQ(committed.size(), QSize(size, size));
        const QImage shown = icon.pixmap(QSize(size, size)).toImage();
        EXPECT_TRUE(comparable(shown) == comparable(committed)) << size << " differs";
    }
    const QImage cursor = QImage(kSource + "/assets/link.cur", "cur");
    ASSERT_FALSE(cursor.isNull());
    EXPECT_TRUE(comparable(drevalo::assets::LinkCursor().pixmap().toImage()) == comparable(cursor));
}

TEST(Resources, BackgroundIconAndCursorLoad) {
    EXPECT_EQ(drevalo::assets::Background().size(), QSize(320, 240));

    const QIcon icon = drevalo::assets::AppIcon();
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    // Three sizes from a file of four images, because the two 16-pixel ones count as one size.
    EXPECT_EQ(sizes.size(), 3);
    for (int n : {16, 32, 48})
        EXPECT_TRUE(sizes.contains(QSize(n, n))) << n;
    // The 16-pixel image is the one with alpha, not the 256-colour one.
    const QImage small = icon.pixmap(16, 16).toImage();
    // The remainder is zero for alpha 0 and 255 alone, so this finds a half-transparent pixel. The
    // 256-colour image has a one-bit mask and could not supply one.
    bool partial = false;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            partial = partial || (qAlpha(small.pixel(x, y)) % 255 != 0);
    EXPECT_TRUE(partial) << "expected soft edges from the 32-bit image";

    const QCursor cursor = drevalo::assets::LinkCursor();
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.hotSpot(), QPoint(5, 0));
    EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32));
}

} // namespace

int main(int argc, char** argv) {
    // The platform is chosen when the application object is built, so the variable has to be set
    // before that. A value already in the environment is kept; otherwise the tests run without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QPixmap, and with it the icon and cursor tests, needs a QGuiApplication that lives until the
    // tests have finished.
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
