// The X11 clipboard read against real owners (tests/clipboard_owner) on real X servers, as
// selection_reader_test.sh runs it: Qt shows its windows on DREVALO_OWNER_DISPLAY (given by
// -display, which allows the server 64 clients), and DISPLAY, when set, names another server.
#include "desktop/desktop.h"
#include "desktop/selection_reader.h"
#include "desktop/tests/selection_test_helpers.h"

#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

namespace drevalo::desktop {
namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kDeadline{500};

QString Sevens(int count) {
    return QString(count, QLatin1Char('7'));
}

// clipboard_owner on a display: the windows' own unless told otherwise.
class Owner : public testing::OwnerProgram {
public:
    explicit Owner(const QStringList& arguments,
                   const QString& display = qEnvironmentVariable("DREVALO_OWNER_DISPLAY"))
        : OwnerProgram(qEnvironmentVariable("DREVALO_CLIPBOARD_OWNER"), arguments,
                       OnDisplay(display)) {}

private:
    static QProcessEnvironment OnDisplay(const QString& display) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        return environment;
    }
};

std::optional<QString> Read(std::chrono::milliseconds deadline = kDeadline) {
    return SystemDesktop().ClipboardText(Selection::Clipboard, deadline);
}

// First, so that the read's connection is the first one it makes.
TEST(SelectionReader, ConnectsAgainAfterARefusedConnection) {
    {
        Owner crowd({QStringLiteral("crowd")});
        ASSERT_TRUE(crowd.Said("server full"));
        EXPECT_EQ(Read(), std::nullopt);
        crowd.EndInput();
        ASSERT_TRUE(crowd.Finished());
    }
    Owner owner({QStringLiteral("text"), QStringLiteral("UTF8_STRING"), QStringLiteral("42")});
    ASSERT_TRUE(owner.Said("owner ready"));
    EXPECT_EQ(Read(), QStringLiteral("42"));
}

TEST(SelectionReader, ReadsOnTheDisplayOfTheWindows) {
    std::unique_ptr<Owner> elsewhere;
    if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
        elsewhere = std::make_unique<Owner>(QStringList{QStringLiteral("text"),
                                                        QStringLiteral("UTF8_STRING"),
                                                        QStringLiteral("11")},
                                            qEnvironmentVariable("DISPLAY"));
        ASSERT_TRUE(elsewhere->Said("owner ready"));
    }
    Owner owner({QStringLiteral("text"), QStringLiteral("UTF8_STRING"), QStringLiteral("22")});
    ASSERT_TRUE(owner.Said("owner ready"));
    EXPECT_EQ(Read(), QStringLiteral("22"));
}

TEST(SelectionReader, TakesOnlyText) {
    const struct {
        QStringList owner;
        std::optional<QString> read;
    } cases[] = {
        {{"text", "UTF8_STRING", "12345\U0001F600"}, QStringLiteral("12345\U0001F600")},
        {{"text", "text/plain;charset=utf-8", "43"}, QStringLiteral("43")},
        {{"text", "STRING", "37\\xe9"}, QStringLiteral("37\u00e9")}, // Latin-1
        {{"text", "INTEGER", "123456"}, std::nullopt},
        {{"text", "image/png", "\u0089PNG"}, std::nullopt},
        {{"text", "TEXT", "44"}, std::nullopt}, // a request for text, not a text type
        // A text type, but not in bytes.
        {{"text", "UTF8_STRING", "123456", "16"}, std::nullopt},
        {{"text", "STRING", "12345678", "32"}, std::nullopt},
        // What is no text ends it: NUL, bytes that are not UTF-8 (a surrogate's among them).
        {{"text", "UTF8_STRING", "12\\x0034"}, QStringLiteral("12")},
        {{"text", "UTF8_STRING", "56\\xff78"}, QStringLiteral("56")},
        {{"text", "UTF8_STRING", "90\\xed\\xa0\\x8012"}, QStringLiteral("90")},
        {{"text", "STRING", "34\\x0056"}, QStringLiteral("34")},
    };
    for (const auto& c : cases) {
        const std::string name = c.owner.join(QLatin1Char(' ')).toStdString();
        Owner owner(c.owner);
        ASSERT_TRUE(owner.Said("owner ready")) << name;
        EXPECT_EQ(Read(), c.read) << name;
    }
}

// Only the head of a long text can reach the field; the rest is never read, in one piece or in
// parts, and an endless one ends.
TEST(SelectionReader, ReadsTheHeadOfALongTextOnly) {
    const QString emoji = QStringLiteral("\U0001F600");
    const struct {
        QStringList owner;
        std::optional<QString> read;
    } cases[] = {
        {{"text", "UTF8_STRING", Sevens(100000)}, Sevens(kSelectionByteLimit)},
        // The limit falls inside the last character, which goes whole.
        {{"text", "UTF8_STRING", Sevens(kSelectionByteLimit - 1) + emoji},
         Sevens(kSelectionByteLimit - 1)},
        {{"incr", "3", "1000", "end"}, Sevens(3000)},
        {{"incr", "0", "65536", "end"}, Sevens(kSelectionByteLimit)}, // parts without end
        {{"incr", "0", "1", "end"}, Sevens(kSelectionByteLimit)},
    };
    for (const auto& c : cases) {
        const QString name = c.owner.join(QLatin1Char(' ')).left(30);
        Owner owner(c.owner);
        ASSERT_TRUE(owner.Said("owner ready")) << name.toStdString();
        EXPECT_EQ(Read(), c.read) << name.toStdString();
    }
}

// Each part has the deadline of an answer; a transfer whose owner is gone ends at once, however
// far its deadline (a minute here).
TEST(SelectionReader, GivesUpOnAStalledOrOrphanedTransfer) {
    {
        Owner late({QStringLiteral("incr"), QStringLiteral("3"), QStringLiteral("100"),
                    QStringLiteral("late")});
        ASSERT_TRUE(late.Said("owner ready"));
        EXPECT_EQ(Read(), std::nullopt);
    }
    Owner exits({QStringLiteral("incr"), QStringLiteral("3"), QStringLiteral("100"),
                 QStringLiteral("exit")});
    ASSERT_TRUE(exits.Said("owner ready"));
    EXPECT_EQ(Read(60s), std::nullopt);
}

// An owner that missed a deadline is given a short one (kUnansweredOwnerDeadline) until it
// answers again or the selection is taken anew; both owners here answer in 250 ms.
TEST(SelectionReader, LiftsTheShortDeadlineWhenTheOwnerAnswersOrTakesTheSelectionAgain) {
    {
        Owner late({QStringLiteral("late"), QStringLiteral("800"), QStringLiteral("250"),
                    QStringLiteral("51")});
        ASSERT_TRUE(late.Said("owner ready"));
        EXPECT_EQ(Read(), std::nullopt);
        ASSERT_TRUE(late.Said("answered"));
        EXPECT_EQ(Read(), QStringLiteral("51"));
    }
    Owner retakes({QStringLiteral("retake"), QStringLiteral("52")});
    ASSERT_TRUE(retakes.Said("owner ready"));
    EXPECT_EQ(Read(), std::nullopt);
    ASSERT_TRUE(retakes.Said("retaken"));
    EXPECT_EQ(Read(), QStringLiteral("52"));
}

} // namespace
} // namespace drevalo::desktop
