// drevalo-soak: the window on the offscreen platform, driven at random (keypad and clear
// clicks, typing in all three fields, pastes of all kinds, input-method text, copies through
// the menu, caret and selection moves, the link, minimize) for a set time while its memory
// is sampled. It fails when the fields stop showing what the calculator holds, when field 0
// grows past its limit, when resident memory is not flat after the warm-up, or when anything
// at all is written to standard error.
//
//   drevalo-soak [--seconds N] [--seed N] [--warmup N] [--no-memory-check]
//   drevalo-soak --start-and-quit     start as the program does and quit through the close
//                                     button (for valgrind)

#include "assets/assets.h"
#include "core/locale_separator.h"
#include "core/size_fields.h"
#include "core/size_formulas.h"
#include "core/testing/recalculation_depth.h"
#include "core/utf8_locale.h"
#include "desktop/fonts.h"
#include "desktop/testing/fake_desktop.h"
#include "ui/form1.h"
#include "widgets/ibutton/ibutton.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QInputMethodEvent>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>

namespace {

using drevalo::Form1;

struct Options {
    double seconds = 60;
    double warmup = -1; // default: a quarter of the run, at most 15 s
    unsigned seed = std::random_device{}();
    bool memoryCheck = true;
    bool startAndQuit = false;
};

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--seconds" && hasValue)
            options.seconds = std::atof(argv[++i]);
        else if (arg == "--warmup" && hasValue)
            options.warmup = std::atof(argv[++i]);
        else if (arg == "--seed" && hasValue)
            options.seed = unsigned(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--no-memory-check")
            options.memoryCheck = false;
        else if (arg == "--start-and-quit")
            options.startAndQuit = true;
        else
            return std::nullopt;
    }
    if (options.warmup < 0)
        options.warmup = std::min(15.0, options.seconds / 4);
    return options;
}

// Resident memory after handing freed heap pages back to the system, so the figure follows
// what is alive rather than what the allocator keeps around after a million-character paste.
long ResidentKb() {
    malloc_trim(0);
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Everything written to standard error while the window runs lands in a scratch file, which
// must be empty at the end.
class StderrCapture {
public:
    StderrCapture() : file_(std::tmpfile()), saved_(dup(STDERR_FILENO)) {
        std::fflush(stderr);
        if (file_)
            dup2(fileno(file_), STDERR_FILENO);
    }
    // Puts standard error back and returns what was written to it.
    std::string Finish() {
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        std::string text;
        if (file_) {
            std::rewind(file_);
            char buffer[4096];
            std::size_t n = 0;
            while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0)
                text.append(buffer, n);
            std::fclose(file_);
        }
        return text;
    }

private:
    FILE* file_;
    int saved_;
};

class Soak {
public:
    Soak(Form1& form, drevalo::desktop::FakeDesktop& desktop, unsigned seed)
        : form_(form), desktop_(desktop), depth_(form.Fields()), random_(seed) {}

    // One random action, then the checks. Returns a failure, if any.
    std::optional<std::string> Step() {
        const int pick = Uniform(0, 99);
        if (pick < 25)
            ClickKeypad();
        else if (pick < 30)
            Click(14); // clear
        else if (pick < 52)
            Type();
        else if (pick < 62)
            Paste();
        else if (pick < 66)
            InputMethodText();
        else if (pick < 76)
            Copy();
        else if (pick < 86)
            MoveCaret();
        else if (pick < 90)
            Chrome();
        else
            Idle();
        ++actions_;
        QCoreApplication::processEvents();
        return Check();
    }

    long Actions() const { return actions_; }

private:
    int Uniform(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }
    bool Chance(int percent) { return Uniform(0, 99) < percent; }

    QWidget* Button(int number) const { return form_.Button(number)->Widget(); }
    drevalo::TextField* Field(int index) const { return form_.Text1(index); }

    void Click(int number) {
        QWidget* button = Button(number);
        const QPoint at(Uniform(0, button->width() - 1), Uniform(0, button->height() - 1));
        // A button acts on a release with the pointer over it, as the desktop reports it.
        desktop_.cursor = button->mapToGlobal(at);
        if (Chance(10))
            QTest::mouseDClick(button, Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(button, Qt::LeftButton, {}, at);
    }

    void ClickKeypad() {
        const int number = Uniform(3, 12);
        if (Chance(15)) {
            // Enter or Space on a key that has the focus.
            Button(number)->setFocus(Qt::TabFocusReason);
            QTest::keyClick(Button(number), Chance(50) ? Qt::Key_Return : Qt::Key_Space);
        } else {
            Click(number);
        }
    }

    QString RandomText(int maxLength) {
        static const QString pools[] = {
            QStringLiteral("0123456789"),
            QStringLiteral("0123456789abcXYZ.,+-eE "),
            QString::fromUtf8("０１２３４５６７８９数据一二三"),
            QStringLiteral("\t\n\r\x01\x1b\x7f"),
        };
        const QString& pool = pools[std::size_t(Uniform(0, 3))];
        QString text;
        const int length = Uniform(0, maxLength);
        for (int i = 0; i < length; ++i)
            text.append(pool[Uniform(0, int(pool.size()) - 1)]);
        if (Chance(3))
            text.insert(Uniform(0, int(text.size())), QChar(0)); // a NUL inside
        return text;
    }

    // Each character as a key press that carries it as its text, as a keyboard layout or an
    // input method without composition delivers it.
    static void TypeText(QWidget* widget, const QString& text) {
        for (const QChar c : text) {
            const char16_t u = c.toUpper().unicode();
            const bool keyed = u < 0x80 && (std::isalnum(u) || u == u' ' || u == u'.' ||
                                            u == u',' || u == u'+' || u == u'-');
            QTest::sendKeyEvent(QTest::Click, widget, keyed ? Qt::Key(u) : Qt::Key_unknown,
                                QString(c), Qt::NoModifier);
        }
    }

    void Type() {
        drevalo::TextField* field = Field(Chance(80) ? 0 : Uniform(1, 2));
        field->setFocus(Qt::TabFocusReason);
        static const Qt::Key keys[] = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left,
                                       Qt::Key_Right,     Qt::Key_Home,   Qt::Key_End,
                                       Qt::Key_Return,    Qt::Key_Escape};
        static const Qt::Key controlKeys[] = {Qt::Key_C, Qt::Key_V, Qt::Key_X, Qt::Key_Z,
                                              Qt::Key_A};
        const int count = Uniform(1, 8);
        for (int i = 0; i < count; ++i) {
            const int kind = Uniform(0, 9);
            if (kind < 5)
                QTest::keyClick(field, char('0' + Uniform(0, 9)));
            else if (kind < 7)
                QTest::keyClick(field, keys[Uniform(0, int(std::size(keys)) - 1)],
                                Chance(30) ? Qt::ShiftModifier : Qt::NoModifier);
            else if (kind < 8)
                QTest::keyClick(field, controlKeys[Uniform(0, int(std::size(controlKeys)) - 1)],
                                Qt::ControlModifier);
            else
                TypeText(field, RandomText(3)); // letters, full-width digits, controls
        }
    }

    void Paste() {
        QString text;
        if (Chance(2))
            text = QString(1'000'000, QLatin1Char('7')); // a paste of a million characters
        else if (Chance(10))
            text = RandomText(10'000);
        else
            text = RandomText(12);
        QGuiApplication::clipboard()->setText(text);
        drevalo::TextField* field = Field(Chance(80) ? 0 : Uniform(1, 2));
        field->setFocus(Qt::TabFocusReason);
        if (Chance(50))
            field->selectAll();
        // Shift+Insert pastes as a key; Ctrl+V is a character the filter swallows.
        if (Chance(80))
            QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
        else
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        // The clipboard is the soak's, not the window's: a huge text on it is not the window's
        // memory.
        if (text.size() > 100)
            QGuiApplication::clipboard()->setText(text.left(3));
    }

    void InputMethodText() {
        drevalo::TextField* field = Field(0);
        field->setFocus(Qt::TabFocusReason);
        QInputMethodEvent preedit(QString::fromUtf8("すうじ"), {});
        QCoreApplication::sendEvent(field, &preedit);
        QInputMethodEvent commit;
        commit.setCommitString(Chance(50) ? QString::fromUtf8("１２３") : RandomText(4));
        QCoreApplication::sendEvent(field, &commit);
    }

    // Opens the copy menu and, from inside its loop, picks an item or dismisses it.
    void Copy() {
        const int downs = Uniform(0, 4);
        const bool choose = Chance(70);
        QTimer::singleShot(0, [this, downs, choose] { ActOnMenu(downs, choose, 0); });
        if (Chance(80)) {
            Click(13);
        } else {
            Button(13)->setFocus(Qt::TabFocusReason);
            QTest::keyClick(Button(13), Qt::Key_Return);
        }
    }

    void ActOnMenu(int downs, bool choose, int attempt) {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            if (attempt < 50)
                QTimer::singleShot(
                    5, [this, downs, choose, attempt] { ActOnMenu(downs, choose, attempt + 1); });
            return;
        }
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, choose ? Qt::Key_Return : Qt::Key_Escape);
        if (menu->isVisible()) // a greyed item does not close it
            QTest::keyClick(menu, Qt::Key_Escape);
    }

    void MoveCaret() {
        drevalo::TextField* field = Field(Chance(70) ? 0 : Uniform(1, 2));
        const QPoint at(Uniform(1, field->width() - 2), field->height() / 2);
        if (Chance(30))
            QTest::mouseDClick(field, Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(field, Qt::LeftButton,
                              Chance(30) ? Qt::ShiftModifier : Qt::NoModifier, at);
    }

    void Chrome() {
        switch (Uniform(0, 2)) {
        case 0: // the link (its opener is a stand-in here)
            QTest::mouseClick(form_.Label1(), Qt::LeftButton);
            break;
        case 1: // a press on the background starts a window move (also a stand-in)
            QTest::mousePress(&form_, Qt::LeftButton, {}, QPoint(150, 5));
            QTest::mouseRelease(&form_, Qt::LeftButton, {}, QPoint(150, 5));
            break;
        default: // minimize, and back
            Click(2);
            QCoreApplication::processEvents();
            form_.showNormal();
            form_.activateWindow();
            break;
        }
    }

    void Idle() { QTest::qWait(Uniform(1, 25)); }

    // Runs the event loop until the poll timer has ticked once more (its own handler, connected
    // first, has run by then).
    bool WaitForTick() {
        bool ticked = false;
        const auto connection =
            QObject::connect(form_.Timer1(), &QTimer::timeout, [&ticked] { ticked = true; });
        QElapsedTimer waited;
        waited.start();
        while (!ticked && waited.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        QObject::disconnect(connection);
        return ticked;
    }

    std::optional<std::string> Check() {
        const drevalo::SizeFields& fields = form_.Fields();
        for (int i = 0; i < 3; ++i) {
            if (Field(i)->text() != QString::fromStdU16String(fields.Text(i)))
                return "field " + std::to_string(i) + " shows \"" + Field(i)->text().toStdString() +
                       "\" but holds \"" + QString::fromStdU16String(fields.Text(i)).toStdString() +
                       "\"";
        }
        if (fields.Text(0).size() > 6)
            return "field 0 holds more than 6 characters: \"" + Field(0)->text().toStdString() +
                   "\"";
        if (depth_.Deepest() > drevalo::SizeFields::kFieldCount)
            return "a recalculation nested " + std::to_string(depth_.Deepest()) + " runs deep";
        // After the next poll tick the FAT32 colour follows field 0.
        if (actions_ % 50 == 0) {
            if (!WaitForTick())
                return "the poll timer did not tick within 500 ms";
            const bool red = Field(1)->palette().color(QPalette::Text) == QColor(255, 0, 0);
            if (red != fields.IsOverFat32Limit())
                return "the FAT32 field is " + std::string(red ? "red" : "not red") + " for \"" +
                       Field(0)->text().toStdString() + "\" after a poll tick";
        }
        return std::nullopt;
    }

    Form1& form_;
    drevalo::desktop::FakeDesktop& desktop_;
    drevalo::testing::RecalculationDepth depth_;
    std::mt19937 random_;
    long actions_ = 0;
};

// The offscreen platform cannot raise a window or grab the keyboard, and says so each time a
// popup menu opens; on a desktop these calls simply work. Everything else goes to standard
// error (and so fails the soak).
void ForwardMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message == QLatin1String("This plugin does not support raise()") ||
        message == QLatin1String("This plugin does not support grabbing the keyboard"))
        return;
    std::fprintf(stderr, "%s\n",
                 qFormatLogMessage(type, context, message).toLocal8Bit().constData());
}

void PrepareEnvironment(QTemporaryDir& runtime) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A desktop session provides a private runtime folder; without one Qt warns.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid()) {
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    }
}

// The program's own start, then a click on the close button once the window is up.
int StartAndQuit(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Drevalo"));
    QApplication::setWindowIcon(drevalo::assets::AppIcon());
    QApplication::setQuitOnLastWindowClosed(true);
    drevalo::desktop::InstallFontSubstitutions();

    // The real desktop but for the pointer, which the close button must report over itself.
    drevalo::desktop::FakeDesktop desktop;
    Form1 form(drevalo::UserDecimalSeparator(), desktop);
    form.show();
    QTimer::singleShot(200, &form, [&form, &desktop] {
        QWidget* close = form.Button(1)->Widget();
        desktop.cursor = close->mapToGlobal(close->rect().center());
        QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
    });
    // A close button that no longer ends the program must fail the run, not hang it (valgrind
    // makes the start slow, hence the generous limit).
    QTimer::singleShot(120'000, &app, [] {
        std::fprintf(stderr, "drevalo-soak: the close button did not end the program\n");
        std::exit(1);
    });
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv) {
    drevalo::TakeUtf8CharacterType(); // as the program starts: quiet in a locale not in UTF-8
    const std::optional<Options> parsed = ParseOptions(argc, argv);
    if (!parsed) {
        std::fprintf(stderr,
                     "usage: %s [--seconds N] [--seed N] [--warmup N] [--no-memory-check] | "
                     "--start-and-quit\n",
                     argv[0]);
        return 2;
    }
    const Options options = *parsed;
    QTemporaryDir runtime(QDir::tempPath() + QStringLiteral("/drevalo-soak-XXXXXX"));
    PrepareEnvironment(runtime);
    if (options.startAndQuit)
        return StartAndQuit(argc, argv);

    StderrCapture capture;
    qInstallMessageHandler(ForwardMessages);
    int status = 0;
    std::vector<std::pair<double, long>> samples; // (seconds, resident kB)
    std::string failure;
    long actions = 0;
    {
        QApplication app(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        drevalo::desktop::InstallFontSubstitutions();
        // No browser, no window-manager move: the fake desktop notes those requests only.
        drevalo::desktop::FakeDesktop desktop;
        Form1 form(u'.', desktop);
        form.show();
        form.activateWindow();
        if (!QTest::qWaitForWindowExposed(&form)) {
            failure = "the window was not exposed";
        }

        Soak soak(form, desktop, options.seed);
        QElapsedTimer clock;
        clock.start();
        double nextSample = 0;
        while (failure.empty() && clock.elapsed() < options.seconds * 1000) {
            if (auto problem = soak.Step())
                failure = *problem;
            const double now = clock.elapsed() / 1000.0;
            if (now >= nextSample) {
                samples.emplace_back(now, ResidentKb());
                nextSample = now + 1;
            }
        }
        actions = soak.Actions();
        samples.emplace_back(clock.elapsed() / 1000.0, ResidentKb());
    }
    const std::string written = capture.Finish();

    long low = 0;
    long high = 0;
    int counted = 0;
    for (const auto& [at, kb] : samples) {
        if (at < options.warmup)
            continue;
        low = counted ? std::min(low, kb) : kb;
        high = counted ? std::max(high, kb) : kb;
        ++counted;
    }
    std::printf(
        "soak: seed %u, %.0f s, %ld actions; resident memory %ld kB at start, %ld-%ld kB after the "
        "%.0f s warm-up (%d samples, spread %ld kB)\n",
        options.seed, options.seconds, actions, samples.empty() ? 0 : samples.front().second, low,
        high, options.warmup, counted, high - low);
    std::printf("soak: resident kB each second:");
    for (const auto& sample : samples)
        std::printf(" %ld", sample.second);
    std::printf("\n");
    if (!failure.empty()) {
        std::printf("soak FAILED: %s (seed %u)\n", failure.c_str(), options.seed);
        status = 1;
    }
    if (options.memoryCheck && counted >= 2 && high - low > 1024) {
        std::printf(
            "soak FAILED: resident memory moved by %ld kB after the warm-up (limit 1024 kB)\n",
            high - low);
        status = 1;
    }
    if (!written.empty()) {
        std::printf("soak FAILED: the window wrote to standard error:\n%s\n",
                    written.substr(0, 4000).c_str());
        status = 1;
    }
    if (status == 0)
        std::printf("soak: passed\n");
    return status;
}
