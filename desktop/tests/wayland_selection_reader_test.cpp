// The Wayland clipboard and primary selection read against real owners
// (tests/wayland_clipboard_owner) on a real compositor, as wayland_selection_reader_test.sh
// runs it. Each owner takes the keyboard focus for a moment to take the selections, and gives it
// back to this test's window before it says "owner ready".
#include "desktop/desktop.h"
#include "desktop/selection.h"
#include "desktop/tests/selection_test_helpers.h"
#include "desktop/wayland_connection.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>
#include <wayland-client.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace drevalo::desktop {
namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kDeadline{500};
const std::vector<Selection> kBoth = {Selection::Clipboard, Selection::Primary};

const char* Name(Selection which) {
    return which == Selection::Primary ? "primary" : "clipboard";
}

QString Sevens(int count) {
    return QString(count, QLatin1Char('7'));
}

// What the compositor has sent until now (the owner says it is ready once it has sent the
// focus back) read off Qt's connection into the queues of the reader and of Qt, and Qt's
// handled: nothing else need come first, as the click or key that starts a paste does.
void Sync() {
    wl_display* display = QtWaylandDisplay();
    wl_event_queue* queue = wl_display_create_queue(display);
    wl_display_roundtrip_queue(display, queue);
    wl_event_queue_destroy(queue);
    QGuiApplication::sync();
}

// wayland_clipboard_owner; once it has said a line, what the compositor sent meanwhile (the
// focus back, the new selections) is taken in.
class Owner : public testing::OwnerProgram {
public:
    explicit Owner(const QStringList& arguments)
        : OwnerProgram(qEnvironmentVariable("DREVALO_WAYLAND_CLIPBOARD_OWNER"), arguments) {}

    bool Said(const QByteArray& line) {
        if (!OwnerProgram::Said(line)) {
            return false;
        }
        Sync();
        return true;
    }
};

std::optional<QString> Read(Selection which, std::chrono::milliseconds deadline = kDeadline) {
    return SystemDesktop().ClipboardText(which, deadline);
}

class WaylandSelectionReader : public ::testing::Test {
protected:
    // The compositor tells a client of the selections while it has the keyboard focus: a
    // window of the test's own has it.
    static void SetUpTestSuite() {
        SystemDesktop(); // hears of the selections from the first focus on
        window_ = new QWidget;
        window_->resize(64, 64);
        window_->show();
        // Qt reports the keyboard focus on Wayland, though it cannot ask for it.
        ASSERT_TRUE(QTest::qWaitFor([] { return window_->isActiveWindow(); }, 10000));
    }
    static void TearDownTestSuite() {
        delete window_;
        window_ = nullptr;
    }

private:
    static QWidget* window_;
};

QWidget* WaylandSelectionReader::window_ = nullptr;

TEST_F(WaylandSelectionReader, TakesOnlyText) {
    const QString emoji = QStringLiteral("12345\U0001F600");
    const struct {
        QStringList owner;
        std::optional<QString> read;
    } cases[] = {
        {{"text", "42"}, QStringLiteral("42")}, // every type it knows offered
        {{"--offer", "text/plain", "text", emoji}, emoji},
        {{"--offer", "UTF8_STRING", "text", "43"}, QStringLiteral("43")},
        {{"--offer", "image/png", "text", "\u0089PNG"}, std::nullopt},
        {{"--offer", "TEXT", "text", "44"}, std::nullopt}, // an X11 request, not a type
        {{"text", ""}, QString()},                         // empty, and still a value
        // What is no text ends it: NUL, bytes that are not UTF-8.
        {{"text", "12\\x0034"}, QStringLiteral("12")},
        {{"text", "56\\xff78"}, QStringLiteral("56")},
    };
    for (const auto& c : cases) {
        const std::string name = c.owner.join(QLatin1Char(' ')).toStdString();
        Owner owner(c.owner);
        ASSERT_TRUE(owner.Said("owner ready")) << name;
        for (const Selection which : kBoth) {
            EXPECT_EQ(Read(which), c.read) << name << ", " << Name(which);
        }
    }
}

// Only the head of a long text can reach a field; a text that comes in small parts, all within
// the deadline, comes whole.
TEST_F(WaylandSelectionReader, ReadsTheHeadOfALongTextOnly) {
    const struct {
        QStringList owner;
        QString read;
    } cases[] = {
        {{"big", "100000"}, Sevens(kSelectionByteLimit)},
        // The limit falls inside the last character, which is left out whole.
        {{"text", Sevens(kSelectionByteLimit - 1) + QStringLiteral("\U0001F600")},
         Sevens(kSelectionByteLimit - 1)},
        {{"trickle", "10", "123456"}, QStringLiteral("123456")},
    };
    for (const auto& c : cases) {
        const std::string name = c.owner.join(QLatin1Char(' ')).left(30).toStdString();
        Owner owner(c.owner);
        ASSERT_TRUE(owner.Said("owner ready")) << name;
        for (const Selection which : kBoth) {
            EXPECT_EQ(Read(which), c.read) << name << ", " << Name(which);
        }
    }
}

// An owner has the deadline for its whole answer, however it keeps the pipe busy: one that never
// writes, one that sends a byte every 300 ms, one that answers whole 800 ms late. The bound on
// the time is generous; what it catches is a read that waits as long as bytes come.
TEST_F(WaylandSelectionReader, GivesUpOnAnOwnerThatHasNotAnsweredByTheDeadline) {
    const QStringList owners[] = {
        {"hung"},
        {"trickle", "300", "98765432"},
        {"late", "800", "800", "51"},
    };
    for (const QStringList& arguments : owners) {
        const std::string name = arguments.join(QLatin1Char(' ')).toStdString();
        Owner owner(arguments);
        ASSERT_TRUE(owner.Said("owner ready")) << name;
        for (const Selection which : kBoth) {
            QElapsedTimer read;
            read.start();
            EXPECT_EQ(Read(which), std::nullopt) << name << ", " << Name(which);
            EXPECT_LT(read.elapsed(), 1500) << name << ", " << Name(which);
        }
    }
}

// An owner that let a deadline pass is given kUnansweredOwnerDeadline until it takes the
// selection anew: the owners here answer 250 ms after a request, within the deadline but past
// the short one. A late answer to the pipe given up on does not lift it.
TEST_F(WaylandSelectionReader, GivesAShortDeadlineUntilTheSelectionIsTakenAnew) {
    for (const Selection which : kBoth) {
        Owner late({QStringLiteral("late"), QStringLiteral("800"), QStringLiteral("250"),
                    QStringLiteral("51")});
        ASSERT_TRUE(late.Said("owner ready")) << Name(which);
        EXPECT_EQ(Read(which), std::nullopt) << Name(which);
        ASSERT_TRUE(late.Said("answered")) << Name(which);
        EXPECT_EQ(Read(which), std::nullopt) << Name(which);
    }
    for (const Selection which : kBoth) {
        Owner retakes({QStringLiteral("retake"), QStringLiteral("52")});
        ASSERT_TRUE(retakes.Said("owner ready")) << Name(which);
        EXPECT_EQ(Read(which), std::nullopt) << Name(which);
        ASSERT_TRUE(retakes.Said("retaken")) << Name(which);
        EXPECT_EQ(Read(which), QStringLiteral("52")) << Name(which);
    }
}

// No owner is no value, unlike an owner of an empty text. The selections are emptied by a
// client: an owner that ends leaves mutter's own copy of the clipboard's text behind.
TEST_F(WaylandSelectionReader, NoOwnerIsNoValue) {
    {
        Owner owner({QStringLiteral("text"), QStringLiteral("42")});
        ASSERT_TRUE(owner.Said("owner ready"));
        for (const Selection which : kBoth) {
            EXPECT_EQ(Read(which), QStringLiteral("42")) << Name(which);
        }
    }
    Owner clears({QStringLiteral("clear")});
    ASSERT_TRUE(clears.Said("cleared"));
    for (const Selection which : kBoth) {
        EXPECT_EQ(Read(which), std::nullopt) << Name(which);
    }
}

} // namespace
} // namespace drevalo::desktop
