#pragma once

// The program's artwork, painted with QPainter. Every function is a pure
// function of its arguments and the loaded fonts, so running the generator
// twice gives the same pixels.

#include <QImage>
#include <QList>
#include <QRgb>
#include <QString>

namespace drevalo::assetgen {

// Font families registered from fixed font files (see main.cpp), so that the
// output never depends on what fontconfig would pick.
struct Fonts {
    QString sans;    // CJK sans-serif with Latin glyphs: labels, link line, captions
    QString sansAlt; // second CJK face, standing in for the keypad's caption font
    QString title;   // Latin face of the title (used bold)
};

// The window's background at `scale` times its 320 x 240 design size: the
// same artwork, painted at that density rather than enlarged.
QImage PaintBackground(const Fonts& fonts, int scale = 1);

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
