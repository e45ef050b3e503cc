#pragma once

// The program's artwork, painted with QPainter. Every function is a pure
// function of its arguments and the loaded fonts, so running the generator
// twice gives the same pixels. One file paints each picture: background.cpp,
// key_strip.cpp, window_buttons.cpp, emblem.cpp (with the icon's palette) and
// hand_cursor.cpp; painting.h holds what they share.

#include <QImage>
#include <QList>
#include <QRgb>
#include <QString>

namespace drevalo::assetgen {

// Font families registered from fixed font files (see main.cpp), so that the
// output never depends on what fontconfig would pick.
struct Fonts {
    QString sans;  // CJK sans-serif with Latin glyphs: labels, link line
    QString title; // Latin face of the title (used bold)
};

// The words painted into the background: the label of the size field (the design's 整数)
// and the link line (欢迎访问作者的博客).
struct BackgroundWords {
    QString sizeLabel;
    QString linkLine;
};

// The design's Chinese words, or their translation where the application has one installed.
BackgroundWords TranslatedBackgroundWords();

// How a language's words are set, chosen once and written down rather than measured: the
// width of synthetic bold differs between FreeType and Qt versions, so a search by ink would
// pick other sizes on another system. The fit check holds each setting to its places.
struct WordsSetting {
    int labelPixels;     // FAT32, NTFS, the units and a Latin size label, all bold
    double labelSpacing; // their letter spacing in pixels, keeping small bold capitals apart
    int linkPixels;      // the link line: the design's 12, smaller where a translation needs it
};

// The window's background at `scale` times its 320 x 240 design size: the
// same artwork, painted at that density rather than enlarged. Empty words leave
// their place plain (the fit check paints a picture without them to compare).
QImage PaintBackground(const Fonts& fonts, const BackgroundWords& words,
                       const WordsSetting& setting, int scale = 1);

// Where the painted words of `background` (painted at `scale`) fall outside their places
// (assets/painted_words.h), told by comparing it with `plain`, the same picture without the
// words. Empty when both fit.
QString CheckWordsFit(const QImage& background, const QImage& plain, int scale);

// Key faces: five slots of frameWidth x frameHeight. `widePressed` selects the
// slightly brighter pressed gradient of the copy and clear buttons.
QImage PaintKeyStrip(int frameWidth, int frameHeight, bool widePressed);
QImage PaintMinimizeStrip();
QImage PaintCloseStrip();

// The program emblem: a blue four-pane window in perspective on transparency.
QImage PaintEmblem(int size);

// The link cursor: white hand, black outline, index finger tip at (5, 0).
QImage PaintHandCursor();

// The 256 colours of the icon's 8-bit image.
QList<QRgb> IconPalette();

} // namespace drevalo::assetgen
