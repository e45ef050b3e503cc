// drevalo-tick: the window (or the bare baseline window) on the offscreen platform, left
// idle for a fixed number of its 10 ms poll ticks after a warm-up. Under callgrind the
// counters cover exactly those ticks (the warm-up is zeroed away), so the instructions of
// one idle tick can be read off; the program itself prints how many heap allocations and
// paint events the ticks caused.
//
//   drevalo-tick [--baseline] [--ticks N] [--size TEXT | --above-fat32-limit]
//     --size TEXT   typed into field 0 first
//     --above-fat32-limit   the whole size just above Fat32Limit typed in: a red FAT32 field
//
// A first callgrind dump, "startup", covers everything up to the window's first exposure.

#include "core/size_formulas.h"
#include "desktop/fonts.h"
#include "desktop/testing/fake_desktop.h"
#include "translations/language.h"
#include "ui/form1.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <valgrind/callgrind.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

// Counting allocations: these stand in for the C library's allocator in the whole process
// and pass every call on to it.
extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
void Count() {
    if (counting.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

extern "C" void* malloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t count, std::size_t size) {
    Count();
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* pointer, std::size_t size) {
    Count();
    return __libc_realloc(pointer, size);
}

namespace {

class PaintCounter : public QObject {
public:
    long paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && counting.load(std::memory_order_relaxed))
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// Waits for `count` timeouts of `timer`, running the event loop.
void WaitTicks(QTimer* timer, long count) {
    long seen = 0;
    QEventLoop loop;
    const auto connection = QObject::connect(timer, &QTimer::timeout, &loop, [&] {
        if (++seen >= count)
            loop.quit();
    });
    loop.exec();
    QObject::disconnect(connection);
}

} // namespace

int main(int argc, char** argv) {
    bool baseline = false;
    long ticks = 500;
    QString size;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--baseline") == 0)
            baseline = true;
        else if (std::strcmp(argv[i], "--ticks") == 0 && i + 1 < argc)
            ticks = std::atol(argv[++i]);
        else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc)
            size = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(argv[i], "--above-fat32-limit") == 0)
            size = QString::number(static_cast<qlonglong>(std::floor(drevalo::Fat32Limit)) + 1);
        else {
            std::fprintf(stderr,
                         "usage: %s [--baseline] [--ticks N] [--size TEXT | --above-fat32-limit]\n",
                         argv[0]);
            return 2;
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    PaintCounter paints;
    app.installEventFilter(&paints);

    std::unique_ptr<QWidget> window;
    QTimer* poll = nullptr;
    if (baseline) {
        // The same as drevalo-baseline.
        window = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
        window->setFixedSize(320, 240);
        QLineEdit* first = nullptr;
        for (int i = 0; i < 3; ++i) {
            auto* field = new QLineEdit(window.get());
            field->setGeometry(16, 16 + i * 40, 288, 28);
            first = first ? first : field;
        }
        poll = new QTimer(window.get());
        QObject::connect(poll, &QTimer::timeout, window.get(), [] {});
        poll->start(10);
        window->show();
        if (!size.isEmpty())
            QTest::keyClicks(first, size);
    } else {
        // As the program starts: in the language the system's settings choose (LANGUAGE=...).
        drevalo::InstallTranslations(drevalo::SystemLanguage());
        drevalo::desktop::InstallFontSubstitutions();
        static drevalo::desktop::FakeDesktop desktop; // outlives the window
        auto form = std::make_unique<drevalo::Form1>(u'.', desktop);
        form->show();
        if (!size.isEmpty()) {
            form->Text1(0)->setFocus();
            QTest::keyClicks(form->Text1(0), size);
        }
        poll = form->Timer1();
        window = std::move(form);
    }
    window->activateWindow();
    if (!QTest::qWaitForWindowExposed(window.get())) {
        std::fprintf(stderr, "drevalo-tick: the window was not exposed\n");
        return 1;
    }

    CALLGRIND_DUMP_STATS_AT("startup");
    WaitTicks(poll, 50); // warm-up: first paint, the copy menu's host, caches
    CALLGRIND_ZERO_STATS;
    counting = true;
    WaitTicks(poll, ticks);
    counting = false;
    CALLGRIND_DUMP_STATS_AT("idle ticks");

    std::printf("ticks %ld allocations %ld paints %ld\n", ticks, allocations.load(), paints.paints);
    return 0;
}
