// How GoogleTest prints Qt's strings when a test fails: as the text itself, quoted, rather
// than as the bytes of the object ("2-byte object <69-00>"). Characters that would not show
// for what they are (controls, spaces other than the plain one, format marks, a lone
// surrogate) are written as \uXXXX, so that a no-break space in a number is seen. A text of
// over 200 UTF-16 units shows its first 100 and its length. Points,
// sizes and rectangles print as "x,y", "WxH" and "x,y WxH", so that a control's place reads
// as the design table's.
//
// Every test program that links drevalo_qt_printers has this header included in each of its
// files (testing/CMakeLists.txt), so that all its comparisons print alike; GoogleTest finds
// the functions by argument-dependent lookup.
#pragma once

#include <QChar>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringView>

#include <ostream>

void PrintTo(QStringView text, std::ostream* out);
void PrintTo(const QString& text, std::ostream* out);
void PrintTo(QChar character, std::ostream* out);
void PrintTo(QPoint point, std::ostream* out);
void PrintTo(QSize size, std::ostream* out);
void PrintTo(const QRect& rect, std::ostream* out);
