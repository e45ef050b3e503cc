// Prints the family the design's sans-serif face maps to and the family Qt then draws it
// with, one line each, as a process started in a given locale sees them.
#include "desktop/fonts.h"

#include <QFontInfo>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString chosen = drevalo::desktop::InstallFontSubstitutions();
    const QFontInfo drawn(drevalo::desktop::DesignFont(u"微软雅黑", 9));
    std::printf("%s\n%s\n", qPrintable(chosen), qPrintable(drawn.family()));
    return 0;
}
