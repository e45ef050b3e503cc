#pragma once

// Where the backgrounds carry painted words, in design pixels of the 320 x 240 picture: the
// places the asset generator keeps every language's words inside, and where the tests compare
// what a window shows with its picture. At a denser picture each is the same place scaled.

#include <QPoint>
#include <QRect>

namespace drevalo::assets {

// The logo and the title, "Drevalo 2.0", the same in every language.
inline constexpr QRect kTitlePlace(6, 6, 237, 17);
// The size field's label, the design's 整数 or its translation.
inline constexpr QRect kSizeLabelPlace(QPoint(22, 56), QPoint(55, 80));
// The link line, 欢迎访问作者的博客 or its translation, with its underline in the last row.
inline constexpr QRect kLinkLinePlace(QPoint(192, 221), QPoint(301, 233));

// The link line's words in the source language, translated in the context "Background".
inline constexpr const char* kLinkLineWords = QT_TRANSLATE_NOOP("Background", "欢迎访问作者的博客");

// The words a translation changes, by the names the tests print.
struct PaintedWords {
    const char* name;
    QRect place;
};
inline constexpr PaintedWords kTranslatedWords[] = {{"label", kSizeLabelPlace},
                                                    {"link", kLinkLinePlace}};

} // namespace drevalo::assets
