// Every caption fits its button in every language the window speaks: the caption's painted
// ink, read back from the button as it shows on screen, lies on the key face inside its
// two-pixel edge, with room for the one-pixel shift of a press. This binary runs at scale 1
// and 2 (QT_SCALE_FACTOR), where the glyphs are rendered afresh, not enlarged.
#include "shown_form1.h"
#include "translations/language.h"
#include "ui/form1_design.h"
#include "widgets/ibutton/ibutton.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace drevalo {
namespace {

// The caption is drawn in the button-text colour (black) on a blue face whose green never
// falls below 98; anti-aliased edges fall in between.
bool Ink(QRgb p) {
    return qGreen(p) < 80 && qRed(p) < 80;
}

TEST(Form1Captions, FitTheirButtonsInEveryLanguage) {
    for (const Language language : Languages()) {
        SCOPED_TRACE(LanguageCode(language).toStdString());
        ASSERT_TRUE(InstallTranslations(language));
        testing::ShownForm1 window;
        ASSERT_TRUE(window.Show());
        Form1& form = window.form;
        const qreal ratio = form.devicePixelRatioF();
        for (const design::Control& control : design::kForm1Controls) {
            if (control.kind != design::Kind::Button || control.caption.empty()) {
                continue;
            }
            const iButton* button = form.Button(control.number);
            SCOPED_TRACE(button->Caption().toStdString());
            ASSERT_FALSE(button->Caption().isEmpty());
            const QImage shown = button->Widget()->grab().toImage();
            QRect ink;
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x) {
                    if (Ink(shown.pixel(x, y))) {
                        ink |= QRect(x, y, 1, 1);
                    }
                }
            }
            ASSERT_FALSE(ink.isEmpty()) << "no caption painted";
            // Inside the two-pixel edge, and one pixel more to the right and below for a press.
            const QSize size = button->Widget()->size();
            const QRect face = QRectF(2 * ratio, 2 * ratio, (size.width() - 5) * ratio,
                                      (size.height() - 5) * ratio)
                                   .toAlignedRect();
            EXPECT_TRUE(face.contains(ink))
                << "caption inks columns " << ink.left() << " to " << ink.right() << ", rows "
                << ink.top() << " to " << ink.bottom() << " of a " << shown.width() << " x "
                << shown.height() << " button (face " << face.left() << " to " << face.right()
                << ", " << face.top() << " to " << face.bottom() << ")";
        }
    }
    InstallTranslations(SourceLanguage());
}

} // namespace
} // namespace drevalo
