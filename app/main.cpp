// Drevalo: the window. It takes no command line of its own (Qt's platform options still work)
// and keeps nothing between runs.
#include "core/locale_separator.h"
#include "assets/assets.h"
#include "ui/form1.h"
#include "ui/platform.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Drevalo"));
    QApplication::setApplicationVersion(QStringLiteral(DREVALO_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(DREVALO_APP_ID));
    QApplication::setWindowIcon(drevalo::assets::AppIcon());
    // Closing the main window ends the program; the hidden menu host never keeps it alive.
    QApplication::setQuitOnLastWindowClosed(true);
    drevalo::platform::InstallFontSubstitutions();

    drevalo::Form1 form(drevalo::UserDecimalSeparator());
    form.show();
    return QApplication::exec();
}
