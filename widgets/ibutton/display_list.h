#pragma once

// The display list of the real button surface: what was drawn since the last clear, kept as
// commands, and the image they render to at any size and device pixel ratio. Keeping the
// commands rather than the pixels lets the surface redraw sharply when the ratio changes.

#include "widgets/ibutton/button_surface.h"
#include "widgets/ibutton/picture.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

namespace drevalo {

// The lines of a text to print: CR LF, CR and LF each end one.
QStringList TextLines(const QString& text);
// Font metrics of the device the captions are drawn on (an image at the screen's dpi).
QFontMetricsF TextMetrics(const QFont& font);

struct FillCommand {
    QColor color;
};
struct PictureCommand {
    PicturePtr picture;
    QRectF twips; // the target rectangle
};
struct TextCommand {
    QPointF twips; // the top-left of the first line
    QString text;
    QFont font;
    QColor color;
    std::int16_t drawMode; // 1 to 16, as ButtonSurface::SetDrawMode takes it
};
struct FocusCommand {
    QRect pixels; // right and bottom exclusive
};
using DrawCommand = std::variant<FillCommand, PictureCommand, TextCommand, FocusCommand>;

class DisplayList {
public:
    // Forgets every command and starts again with a fill.
    void Clear(const QColor& back);
    void Add(DrawCommand command);

    // A new image of `logical` size at `ratio`, filled with `back`, with every command drawn.
    QImage Render(QSize logical, qreal ratio, const QColor& back) const;

    // The kept image, with the commands added since it was last drawn drawn into it now; so a
    // button drawn twice before it is first shown (resized, then shown) renders once.
    const QImage& Image() const;
    // Whether the kept image is of that size and ratio.
    bool Fits(QSize logical, qreal ratio) const;
    // Renders the kept image anew.
    void Rebuild(QSize logical, qreal ratio, const QColor& back) const;
    // Drops the kept image, to be rebuilt when next read at a new size.
    void Discard() const { image_ = QImage(); }

private:
    std::vector<DrawCommand> commands_;
    mutable QImage image_;
    mutable std::size_t rendered_ = 0; // of the commands, those drawn into image_
};

} // namespace drevalo
