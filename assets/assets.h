#pragma once

// The pictures the window is made of, built into the program as Qt resources
// (":/drevalo/..."). This is the one place that hands each of them out.
//
// Pictures are loaded on first use and kept for the life of the program; the
// strips come back as the same shared picture on every call, so the ten
// keypad keys share one strip and the copy and clear buttons another. A
// picture that cannot be decoded comes back empty (a null image or picture),
// never as an exception. AppIcon and LinkCursor need a QGuiApplication.

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QString>

#include <memory>

#include "widgets/ibutton/picture.h"

namespace drevalo::assets {

// Resource paths, for code that wants the raw file. The build converts the committed
// pictures into formats Qt GUI reads by itself (see assets/CMakeLists.txt).
inline const QString kDigitStripPath = QStringLiteral(":/drevalo/strip-digit.ppm");
inline const QString kWideStripPath = QStringLiteral(":/drevalo/strip-wide.ppm");
inline const QString kMinimizeStripPath = QStringLiteral(":/drevalo/strip-minimize.ppm");
inline const QString kCloseStripPath = QStringLiteral(":/drevalo/strip-close.ppm");
// One <size>.png per image size of app.ico.
inline const QString kAppIconFolder = QStringLiteral(":/drevalo/app-icon");
inline const QString kLinkCursorPath = QStringLiteral(":/drevalo/link.png");

// The window's background, 320 x 240.
QImage Background();

// The background for a display of the given device pixel ratio: above 1, the
// same artwork at twice the density (640 x 480, device pixel ratio 2, so it
// still measures 320 x 240 logical pixels); otherwise, or if that picture
// cannot be decoded, Background().
QImage Background(qreal devicePixelRatio);

// The background of a window speaking the language with the given code ("zh_CN", "en", "de",
// as in translations/languages.txt), whose size label and link line are painted in that
// language; for the device pixel ratio as above. A language without a picture of its own gets
// the source language's (the design's Chinese) one, which Background() also gives.
QImage Background(qreal devicePixelRatio, const QString& languageCode);

// Skin strips, five slots each: the keypad keys (175 x 35), the copy and clear
// buttons (350 x 35), the minimize and the close button (140 x 28 each).
std::shared_ptr<Picture> DigitStrip();
std::shared_ptr<Picture> WideStrip();
std::shared_ptr<Picture> MinimizeStrip();
std::shared_ptr<Picture> CloseStrip();

// The program icon with one pixmap per size in app.ico (16, 32, 48); where a
// size is stored twice, the image with more colours is used.
QIcon AppIcon();

// The hand over the link, with its click point at the fingertip.
QCursor LinkCursor();

} // namespace drevalo::assets
