// Qt's strings in GoogleTest's failure messages: the text, with what would not show escaped;
// places as their numbers.
#include <QStringList>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// The text ends at its first zero unit, since QString::fromUtf16 is given no length, so a case
// cannot hold a NUL.
struct PrintCase {
    const char16_t* text;
    const char* printed;
};

TEST(QtPrinters, StringsPrintAsTheirText) {
    const PrintCase cases[] = {
        {u"", R"("")"},
        {u"清空三个数值", R"("清空三个数值")"},
        {u"say \"hi\" \\ there", R"("say \"hi\" \\ there")"},
        {u"a\nb\tc\rd", R"("a\nb\tc\rd")"},
        {u"\u0001\u007F\u0085", R"("\u0001\u007F\u0085")"},
        // Spaces of other kinds and format marks are what a number's text can hold unseen.
        {u"1\u00A0000\u202F5", R"("1\u00A0000\u202F5")"},
        {u"\u200Eabc\u2028", R"("\u200Eabc\u2028")"},
        {u"😀é", R"("😀é")"},
        {u"\xD800x\xDFFF", R"("\uD800x\uDFFF")"},
    };
    for (const PrintCase& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        // Each case runs through both overloads, so the string's and the view's cannot drift
        // apart.
        EXPECT_EQ(testing::PrintToString(text), c.printed);
        EXPECT_EQ(testing::PrintToString(QStringView(text)), c.printed);
    }
    const QString paste(300, u'7');
    EXPECT_EQ(testing::PrintToString(paste),
              "\"" + std::string(100, '7') + "\"... (300 UTF-16 units)");
    // 200 units is the longest text still printed whole; the 300 above are past the limit and are
    // cut to 100.
    EXPECT_EQ(testing::PrintToString(QString(200, u'7')), "\"" + std::string(200, '7') + "\"");
    EXPECT_EQ(testing::PrintToString(QChar(u'5')), "'5'");
    EXPECT_EQ(testing::PrintToString(QChar(u'\'')), R"('\'')");
    EXPECT_EQ(testing::PrintToString(QChar(u'\u00A0')), R"('\u00A0')");
    // GoogleTest prints the list as a container, element by element, so this shows that the string
    // printer is found for the elements too.
    EXPECT_EQ(testing::PrintToString(QStringList{QStringLiteral("a"), QStringLiteral("б")}),
              R"({ "a", "б" })");
}

TEST(QtPrinters, PlacesPrintAsTheirNumbers) {
    EXPECT_EQ(testing::PrintToString(QPoint(16, -227)), "16,-227");
    EXPECT_EQ(testing::PrintToString(QSize(81, 21)), "81x21");
    EXPECT_EQ(testing::PrintToString(QRect(64, 59, 81, 21)), "64,59 81x21");
    // The check passes only if the inner comparison fails once, with this text in its message. The
    // text is the second rectangle's; the first prints as 68,63 81x21, so it cannot match by
    // mistake.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QRect(68, 63, 81, 21), QRect(64, 59, 81, 21)), "64,59 81x21");
}

TEST(QtPrinters, FailedComparisonsShowBothTexts) {
    // The expected part includes the quotes, so the text must come from these printers' quoted
    // form. Here it is the right-hand operand's, and in the next check the left-hand one's, given
    // as views.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QStringLiteral("复制"), QStringLiteral("粘贴")), R"("粘贴")");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QStringView(u"40"), QStringView(u"41")), R"("40")");
}

} // namespace
