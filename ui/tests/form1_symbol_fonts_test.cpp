// The window on a desktop without a CJK font whose font set makes a symbol font the nearest
// match for the design's faces (the URW fonts alone, where fontconfig offers the dingbats for
// 微软雅黑 in a Chinese locale). This binary runs with such a fontconfig set-up of its own.
#include "shown_form1.h"

#include "ui/form1_design.h"
#include "widgets/ibutton/ibutton.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

#include <gtest/gtest.h>

namespace drevalo {
namespace {

// A font for text: it covers the Latin script and is no symbol font.
bool IsTextFont(const QString& family) {
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
    return systems.contains(QFontDatabase::Latin) && !systems.contains(QFontDatabase::Symbol);
}

TEST(Form1SymbolFonts, DigitsAreDrawnInTheDesktopsSansSerif) {
    if (!QFontDatabase::families().contains(QStringLiteral("D050000L"))) {
        GTEST_SKIP() << "the URW fonts (fonts-urw-base35) are not installed";
    }
    QFont sansSerif(QStringLiteral("sans-serif"));
    sansSerif.setStyleHint(QFont::SansSerif);
    const QString desktopSans = QFontInfo(sansSerif).family();
    ASSERT_TRUE(IsTextFont(desktopSans)) << desktopSans.toStdString();

    testing::ShownForm1 window;
    ASSERT_TRUE(window.Show());
    Form1& form = window.form;
    for (int i = 0; i < SizeFields::kFieldCount; ++i) {
        SCOPED_TRACE(i);
        form.Text1(i)->setText(QStringLiteral("33"));
        const QString drawnWith = QFontInfo(form.Text1(i)->font()).family();
        EXPECT_EQ(drawnWith, desktopSans);
        EXPECT_TRUE(IsTextFont(drawnWith)) << drawnWith.toStdString();
    }
    for (const design::Control& control : design::kForm1Controls) {
        if (control.role != design::Role::Keypad) {
            continue;
        }
        SCOPED_TRACE(control.number);
        const QString drawnWith = QFontInfo(form.Button(control.number)->cFont()).family();
        EXPECT_TRUE(IsTextFont(drawnWith)) << drawnWith.toStdString();
    }
}

} // namespace
} // namespace drevalo
