// Properties, their notices, the property store and saving and reading of a button.
#include "widgets/ibutton/colors.h"
#include "widgets/ibutton/tests/button_fixture.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <ostream>

#include <functional>

namespace drevalo::testing {
namespace {

using Log = std::vector<std::string>;

// Keeps the order and the spelling of the entries, so the comparisons below check the writing
// order and letter case as well as which keys are there.
std::vector<std::string> KeysOf(const PropertyStore& store) {
    std::vector<std::string> keys;
    for (const auto& e : store.Entries())
        keys.push_back(e.key.toStdString());
    return keys;
}

// A missing AutoSize key reads as true, which is also the value left out on saving, so it gives no
// entry. The font, draw mode and fore colour are written even when nobody has set them.
TEST(SaveProperties, DefaultsWriteExactlyThreeEntries) {
    Fixture f;
    ASSERT_TRUE(f.button->LoadProperties(PropertyStore())); // reads AutoSize as true
    PropertyStore saved;
    f.button->SaveProperties(saved);
    EXPECT_EQ(KeysOf(saved), (std::vector<std::string>{"cFont", "cDrawMode", "cForeColor"}));
}

// A button that has read nothing starts with AutoSize false. That differs from the default used
// for saving, so a fourth entry appears.
TEST(SaveProperties, WithoutSavedPropertiesAutoSizeFalseIsWrittenToo) {
    Fixture f;
    PropertyStore saved;
    f.button->SaveProperties(saved);
    EXPECT_EQ(KeysOf(saved),
              (std::vector<std::string>{"AutoSize", "cFont", "cDrawMode", "cForeColor"}));
    // Looked up in lower case though stored as "AutoSize": finding an entry ignores letter case
    // too.
    EXPECT_EQ(std::get<Bool16>(*saved.Find("autosize")), Bool16(false));
}

// AutoSize is not set here, yet it makes the ninth key, because a new button has it false. The
// second button then reads false instead of the true that a missing key would give.
TEST(SaveProperties, NineKeysInWritingOrderAndReadBack) {
    Fixture f;
    const PicturePtr strip = Picture::FromImage(ColumnStrip(350, 35));
    const QFont font(QStringLiteral("DejaVu Sans"), 11);
    f.button->BackPicture(strip);
    f.button->Style(1);
    f.button->Enabled(0);
    ASSERT_TRUE(f.button->cBackStyle(0));
    f.button->Caption(QStringLiteral("Go"));
    f.button->cFont(font);
    f.button->cDrawMode(7);
    f.button->cForeColor(0xFF);
    f.button->Value(-1); // never saved
    PropertyStore saved;
    f.button->SaveProperties(saved);
    EXPECT_EQ(KeysOf(saved),
              (std::vector<std::string>{"BackPicture", "Enabled", "Style", "cBackStyle", "Caption",
                                        "AutoSize", "cFont", "cDrawMode", "cForeColor"}));

    Fixture g;
    ASSERT_TRUE(g.button->LoadProperties(saved));
    EXPECT_EQ(g.button->BackPicture(), strip); // held by reference
    EXPECT_EQ(g.button->Enabled(), 0);
    EXPECT_EQ(g.button->Style(), 1);
    EXPECT_EQ(g.button->cBackStyle(), 0);
    EXPECT_EQ(g.button->Caption(), QStringLiteral("Go"));
    EXPECT_EQ(g.button->AutoSize(), 0);
    EXPECT_EQ(g.button->cFont(), font);
    EXPECT_EQ(g.button->cDrawMode(), 7);
    EXPECT_EQ(g.button->cForeColor(), 0xFF);
    EXPECT_EQ(g.button->Value(), 0);
    EXPECT_EQ(g.button->FrameCount(), 0u); // reading stores values only
}

// Keys that are missing take their defaults, here -1 (true) for both AutoSize and Enabled.
TEST(LoadProperties, KeysInAnyLetterCase) {
    Fixture f;
    PropertyStore store;
    store.Write("bAcKpIcTuRe", Picture::FromImage(ColumnStrip(175, 35)));
    store.Write("CAPTION", QStringLiteral("7"));
    store.Write("cforecolor", std::int32_t(kColorButtonText));
    store.Write("CDRAWMODE", std::int16_t(13));
    store.Write("_extentx", std::int32_t(926)); // the container's own, never read
    f.log.clear();
    ASSERT_TRUE(f.button->LoadProperties(store));
    EXPECT_EQ(f.Take(), Log{}); // nothing painted while reading
    EXPECT_TRUE(f.button->BackPicture());
    EXPECT_EQ(f.button->Caption(), QStringLiteral("7"));
    EXPECT_EQ(f.button->cForeColor(), std::int32_t(kColorButtonText));
    EXPECT_EQ(f.button->AutoSize(), -1);
    EXPECT_EQ(f.button->Enabled(), -1);
}

// One key whose saved value does not convert stops the reading there: the keys before it are
// read, the keys after it are not.
struct BadKey {
    // Spelled as the button itself spells it, since it is compared exactly with failedKey and with
    // the names in order[].
    const char* key;
    PropertyValue bad;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadKey.
// With it, a failing case prints its key.
void PrintTo(const BadKey& c, std::ostream* os) {
    *os << c.key;
}

class LoadStopsAtBadKey : public ::testing::TestWithParam<BadKey> {};

TEST_P(LoadStopsAtBadKey, EarlierKeysReadLaterKeysNot) {
    const BadKey& c = GetParam();
    const PicturePtr strip = Picture::FromImage(ColumnStrip(175, 35));
    const QFont font(QStringLiteral("DejaVu Sans"), 13);
    // The order of reading, which is not the order of writing: Style comes after Caption, and
    // cForeColor before cFont. Entry i here belongs to check i in applied[], so the two arrays
    // must change together.
    const char* order[] = {"BackPicture", "Enabled",    "cBackStyle", "Caption",  "Style",
                           "AutoSize",    "cForeColor", "cFont",      "cDrawMode"};
    PropertyStore store;
    // Written in lower case while failedKey is expected in the button's spelling: the name
    // reported comes from the button, not from the store.
    store.Write("backpicture", strip);
    store.Write("enabled", Bool16(false));
    store.Write("cbackstyle", std::int16_t(0));
    store.Write("caption", QStringLiteral("Go"));
    store.Write("style", std::int32_t(1));
    store.Write("autosize", Bool16(false));
    store.Write("cforecolor", std::int32_t(0xFF));
    store.Write("cfont", font);
    store.Write("cdrawmode", std::int16_t(7));
    // Replaces the good value written above, as keys differing only in case are one entry. The
    // other eight stay readable.
    store.Write(c.key, c.bad);

    Fixture f;
    // A new button already has AutoSize false, the same as the saved value. Starting from true
    // makes it visible whether the key was read.
    f.button->AutoSize(-1);
    const PropertyLoadResult r = f.button->LoadProperties(store);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failedKey, QString::fromLatin1(c.key));

    const std::function<bool()> applied[] = {
        [&] { return f.button->BackPicture() == strip; },
        [&] { return f.button->Enabled() == 0; },
        [&] { return f.button->cBackStyle() == 0; },
        [&] { return f.button->Caption() == QStringLiteral("Go"); },
        [&] { return f.button->Style() == 1; },
        [&] { return f.button->AutoSize() == 0; },
        [&] { return f.button->cForeColor() == 0xFF; },
        [&] { return f.button->cFont() == font; },
        [&] { return f.button->cDrawMode() == 7; },
    };
    // The flag drops before the check, so the bad key itself must also be unread. For "Caption",
    // checks 0 to 2 expect true and checks 3 to 8 expect false.
    bool before = true;
    for (int i = 0; i < 9; ++i) {
        if (QString::fromLatin1(order[i]) == QString::fromLatin1(c.key))
            before = false;
        EXPECT_EQ(applied[i](), before) << order[i];
    }
}

// Each value has a type or range its key cannot take: 70000 and -40000, for example, lie outside
// the 16-bit range of -32768 to 32767. The keys double as test names, which works because they are
// distinct and purely alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Keys, LoadStopsAtBadKey,
    ::testing::Values(BadKey{"BackPicture", PropertyValue(std::int32_t(5))},
                      BadKey{"Enabled", PropertyValue(QStringLiteral("maybe"))},
                      BadKey{"cBackStyle", PropertyValue(std::int32_t(70000))},
                      BadKey{"Caption", PropertyValue(QFont())},
                      BadKey{"Style", PropertyValue(QStringLiteral("toggle"))},
                      BadKey{"AutoSize", PropertyValue(PicturePtr())},
                      BadKey{"cForeColor", PropertyValue(QStringLiteral("red"))},
                      BadKey{"cFont", PropertyValue(QStringLiteral("Arial"))},
                      BadKey{"cDrawMode", PropertyValue(std::int32_t(-40000))}),
    [](const auto& info) { return std::string(info.param.key); });

// 5 fits in 16 bits, so the conversion succeeds and it is applying the value that fails. The
// result is the same as for a bad value: the key is named and Caption, read later, stays empty.
TEST(LoadProperties, BackStyleTheSurfaceRefusesFailsAtThatKey) {
    Fixture f;
    PropertyStore store;
    store.Write("cBackStyle", std::int16_t(5));
    store.Write("Caption", QStringLiteral("never"));
    const PropertyLoadResult r = f.button->LoadProperties(store);
    EXPECT_EQ(r.failedKey, QStringLiteral("cBackStyle"));
    EXPECT_EQ(f.button->Caption(), QString());
}

TEST(PropertyStore, WritesOnlyWhatDiffersAndReadsWithDefaults) {
    PropertyStore s;
    s.Write("Caption", QString(), QString()); // equal to the default: left out
    s.Write("Style", std::int32_t(0));        // no default: always stored
    s.Write("STYLE", std::int32_t(1));        // same key in another case: replaced
    ASSERT_EQ(s.Entries().size(), 1u);
    EXPECT_EQ(s.Entries()[0].key, QStringLiteral("Style"));
    EXPECT_EQ(s.ReadInt32("style", 0), 1);
    // An entry left out on writing comes back as the reader's default, not the writer's. Saving
    // and reading must therefore agree on each default.
    EXPECT_EQ(s.ReadText("caption", QStringLiteral("dflt")), QStringLiteral("dflt"));
}

// An empty optional means the entry exists but does not convert; a missing entry gives the default
// instead.
TEST(PropertyStore, Conversions) {
    PropertyStore s;
    s.Write("b", Bool16(true));
    s.Write("n", std::int32_t(70000));
    s.Write("one", std::int16_t(1));
    s.Write("t", QStringLiteral(" 42 "));
    s.Write("hex", QStringLiteral("&H80000012"));
    s.Write("f", QFont());
    EXPECT_EQ(s.ReadInt16("b", 0), std::int16_t(-1));
    EXPECT_EQ(s.ReadInt16("n", 0), std::nullopt); // does not fit in 16 bits
    EXPECT_EQ(s.ReadInt32("n", 0), 70000);
    EXPECT_EQ(s.ReadBool("one", Bool16(false)), Bool16(true));
    EXPECT_EQ(s.ReadInt16("t", 0), std::int16_t(42));
    // The text is read as 32 bits and kept as a signed number, so &H80000012 becomes -2147483630
    // and is not refused as too large.
    EXPECT_EQ(s.ReadInt32("hex", 0), std::int32_t(kColorButtonText));
    EXPECT_EQ(s.ReadText("n", QString()), QStringLiteral("70000"));
    EXPECT_EQ(s.ReadText("f", QString()), std::nullopt);
    EXPECT_EQ(s.ReadFont("t", QFont()), std::nullopt);
    EXPECT_EQ(s.ReadPicture("f", nullptr), std::nullopt);
}

// ---- setters

TEST(Setters, ValueOnlyOnAToggleAndNoNotice) {
    Fixture f;
    f.LoadStrip(350, 35, 1);
    f.button->Value(1); // any non-zero value is true
    EXPECT_EQ(f.button->Value(), -1);
    // The whole log is compared, so this proves both the repaint and the absence of a notice.
    EXPECT_EQ(f.Take(), Log{"paint s4"});
    f.button->Style(0); // keeps Value, which now shows nothing
    EXPECT_EQ(f.button->Value(), -1);
    // Take also empties the log. This drops what the style change logged, so the last check sees
    // only what Value does.
    f.Take();
    // On a button that is not a toggle, asking for true clears the value kept from before, without
    // painting.
    f.button->Value(-1);
    EXPECT_EQ(f.button->Value(), 0);
    EXPECT_EQ(f.Take(), Log{});
}

TEST(Setters, AutoSizeFalseNeitherCutsNorSizes) {
    Fixture f;
    f.LoadStrip();
    f.button->AutoSize(0);
    EXPECT_EQ(f.Take(), Log{"notice AutoSize"});
    f.button->SetSize(900, 900);
    f.Take();
    f.button->AutoSize(-1); // cuts again and sizes to one frame
    // One frame of 35 pixels at 15 units a pixel: 35 x 15 = 525, in place of the 900 set above.
    EXPECT_EQ(f.button->Width(), 525);
    // Only the last entry is checked: the notice comes after whatever the cutting and sizing
    // logged.
    EXPECT_EQ(f.Take().back(), "notice AutoSize");
}

TEST(Setters, StyleAndBackPictureCutAgain) {
    Fixture f;
    f.LoadStrip(350, 35, 0);
    EXPECT_EQ(f.button->FrameCount(), 4u);
    f.button->Style(1);
    EXPECT_EQ(f.button->FrameCount(), 8u);
    EXPECT_EQ(f.button->FrameWidth(), 35);
    EXPECT_EQ(f.Take().back(), "notice Style");
    // Frames twice as wide also resize the button, as AutoSize is on: 70 x 15 = 1050.
    f.button->BackPicture(Picture::FromImage(ColumnStrip(700, 70)));
    EXPECT_EQ(f.button->FrameWidth(), 70);
    EXPECT_EQ(f.button->Width(), 1050);
    EXPECT_EQ(f.Take().back(), "notice BackPicture");
}

// The setter accepts the value but leaves no frames, and it neither paints nor gives a notice.
TEST(Setters, NegativeStyleLeavesNoValidTableAndNoNotice) {
    Fixture f;
    f.LoadStrip();
    f.button->Style(-1);
    EXPECT_EQ(f.button->FrameCount(), 0u);
    EXPECT_EQ(f.Take(), Log{});
}

TEST(Colors, StoredFormAndSystemColours) {
    EXPECT_EQ(ToQColor(std::uint32_t(kColorRed)), QColor(255, 0, 0));
    // Red is the lowest byte of the stored form: 0x123456 gives red 0x56, green 0x34 and blue
    // 0x12.
    EXPECT_EQ(ToQColor(std::uint32_t(0x00123456)), QColor(0x56, 0x34, 0x12));
    QPalette pal;
    pal.setColor(QPalette::Base, QColor(1, 2, 3));
    pal.setColor(QPalette::Text, QColor(4, 5, 6));
    pal.setColor(QPalette::ButtonText, QColor(7, 8, 9));
    // The window background is the palette's Base, not its Window role; the distinct colours set
    // above would reveal a mix-up.
    EXPECT_EQ(ToQColor(kColorWindowBackground, pal), QColor(1, 2, 3));
    EXPECT_EQ(ToQColor(kColorWindowText, pal), QColor(4, 5, 6));
    EXPECT_EQ(ToQColor(kColorButtonText, pal), QColor(7, 8, 9));
    // Without a palette argument the application's own palette is used, and the signed form of the
    // value means the same colour.
    EXPECT_EQ(ToQColor(std::int32_t(kColorButtonText)),
              QGuiApplication::palette().color(QPalette::ButtonText));
}

TEST(Picture, HimetricIgnoresTheRecordedResolution) {
    struct Case {
        int pixels;
        int himetric;
    };
    for (const Case c : {Case{350, 9260}, Case{175, 4630}, Case{140, 3704}, Case{35, 926},
                         Case{28, 741}, Case{12, 318}, Case{0, 0}}) {
        QImage img(c.pixels, 3, QImage::Format_RGB32);
        img.setDotsPerMeterX(2835); // 72 dpi in the file
        img.setDotsPerMeterY(2835);
        const PicturePtr p = Picture::FromImage(img);
        EXPECT_EQ(p->WidthHimetric(), c.himetric) << c.pixels;
        // A QImage with no width is a null image whose height is 0 too, so the 3 rows asked for do
        // not exist.
        if (c.pixels > 0) {
            EXPECT_EQ(p->HeightHimetric(), 79); // 3 pixels
        }
    }
}

} // namespace
} // namespace drevalo::testing
