// Drevalo: the window. It takes no command line of its own (Qt's platform options still work)
// and keeps nothing between runs.
#include "app/start_limits.h"
#include "app/teardown_limit.h"
#include "core/locale_separator.h"
#include "core/utf8_locale.h"
#include "desktop/graphical_session.h"
#include "desktop/session_bus.h"
#include "desktop/x11_ending.h"
#include "translations/language.h"
#include "ui/downscaled_painting.h"
#include "ui/form1.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    // Before Qt reads the locale: in one not in UTF-8, the same start, without Qt's warning.
    drevalo::TakeUtf8CharacterType();
    if (const std::string problem = drevalo::desktop::GraphicalSessionProblem(argc, argv);
        !problem.empty()) {
        drevalo::desktop::ShowStartProblem(problem);
        return 1;
    }
    for (const std::string& problem :
         {drevalo::ScaleFactorProblem(), drevalo::DpiProblem(drevalo::desktop::XftDpi(argc, argv)),
          drevalo::AddressSpaceProblem()}) {
        if (!problem.empty()) {
            drevalo::desktop::ShowStartProblem(problem);
            return 1;
        }
    }
    // Qt would wait for good for a bus that takes a connection and never answers.
    if (const std::string note = drevalo::desktop::LeaveSilentBuses(
            drevalo::desktop::XAtSpiBus(argc, argv), drevalo::desktop::kBusDeadline);
        !note.empty()) {
        std::fprintf(stderr, "%s\n", note.c_str());
    }
    drevalo::EndOnExhaustion();
    // Named for Qt's start only: the programs the window opens choose their own platform.
    const char* fallback = drevalo::desktop::FallbackPlatform(argc, argv);
    if (fallback != nullptr) {
        qputenv("QT_QPA_PLATFORM", fallback);
    }
    // Outlives the application object: see teardown_limit.h.
    drevalo::TeardownLimit teardown;
    QApplication app(argc, argv);
    if (fallback != nullptr) {
        qunsetenv("QT_QPA_PLATFORM");
    }
    if (const std::string problem = drevalo::ColourDepthProblem(); !problem.empty()) {
        drevalo::desktop::ShowStartProblem(problem);
        return 1;
    }
    QApplication::setApplicationName(QStringLiteral("Drevalo"));
    QApplication::setApplicationVersion(QStringLiteral(DREVALO_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(DREVALO_APP_ID));
    // Closing the main window ends the program; the hidden menu host never keeps it alive.
    QApplication::setQuitOnLastWindowClosed(true);

    // Qt has taken its own options out; anything left is not for us. Say so, and start anyway.
    const QStringList extra = QApplication::arguments().mid(1);
    if (!extra.isEmpty()) {
        std::fprintf(stderr, "drevalo: takes no arguments; ignoring: %s\n",
                     qPrintable(extra.join(QLatin1Char(' '))));
    }

    // The window speaks the first of the user's UI languages that it knows (LANGUAGE, LC_ALL,
    // LC_MESSAGES, LANG, as Qt reads them), else English; Qt's own words, such as the fields'
    // edit menu, follow the same choice, so the window never mixes two languages.
    drevalo::InstallTranslations(drevalo::SystemLanguage());

    drevalo::InstallDownscaledPainting(app);
    // The window sets its icon (and its menu host's) and maps the design's fonts itself.
    drevalo::Form1 form(drevalo::UserDecimalSeparator());
    form.show();
    drevalo::desktop::EndWhenDestroyed(form);
    drevalo::desktop::CloseOnSignals();
    const int status = QApplication::exec();
    drevalo::desktop::HandOverClipboard(drevalo::desktop::kClipboardManagerDeadline);
    // Before the teardown, as the signal alone would have ended it.
    drevalo::desktop::EndAsClosingSignal();
    if (drevalo::desktop::QtOnWayland()) {
        teardown.Arm(drevalo::kTeardownLimit, status);
    }
    return status;
}
