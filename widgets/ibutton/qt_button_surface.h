#pragma once

#include "widgets/ibutton/button_surface.h"

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <vector>

class QKeyEvent;

namespace drevalo {

class QtButtonSurface;

// The child window of a button. It shows the surface's persistent image and turns Qt's
// input into the notifications the control expects.
class SurfaceWidget final : public QWidget {
    Q_OBJECT
public:
    SurfaceWidget(QtButtonSurface& owner, QWidget* host);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QtButtonSurface& owner_;
    bool primaryHeld_ = false;      // a primary press began here and is not released yet
    bool afterDoubleClick_ = false; // the next primary release ends a double click
    bool hasFocus_ = false;         // the focus as the control knows it
};

// The real drawing surface: a SurfaceWidget plus the persistent image, kept at the widget's
// device pixel ratio. The image is rebuilt from what was drawn since the last clear whenever
// the size or the ratio changes, so captions stay sharp on HiDPI screens without asking the
// control. Coordinates are twips of logical pixels, 15 to the pixel.
class QtButtonSurface final : public ButtonSurface {
public:
    explicit QtButtonSurface(QWidget* host);
    ~QtButtonSurface() override;

    void clear() override;
    void drawPicture(const Picture& picture, double x, double y, double width,
                     double height) override;
    double textWidth(const QString& text) const override;
    double textHeight(const QString& text) const override;
    void setTextPosition(double x, double y) override;
    double textX() const override { return textX_; }
    double textY() const override { return textY_; }
    void print(const QString& text) override;
    void drawFocusRect(const QRect& pixels) override;

    std::int16_t enabled() const override { return enabled_; }
    void setEnabled(std::int16_t value) override;
    std::int32_t foreColor() const override { return foreColor_; }
    void setForeColor(std::int32_t value) override { foreColor_ = value; }
    QFont font() const override { return font_; }
    void setFont(const QFont& font) override { font_ = font; }
    std::int16_t drawMode() const override { return drawMode_; }
    void setDrawMode(std::int16_t value) override { drawMode_ = value; }
    std::int16_t backStyle() const override { return backStyle_; }
    bool setBackStyle(std::int16_t value) override;
    void setMaskPicture(PicturePtr picture) override;
    PicturePtr maskPicture() const override { return maskPicture_; }
    PicturePtr image() const override;
    QString tag() const override { return tag_; }
    void setTag(const QString& tag) override { tag_ = tag; }

    int width() const override;
    int height() const override;
    void setWidth(int twips) override;
    void setHeight(int twips) override;
    void setSize(int widthTwips, int heightTwips) override;
    int left() const override;
    int top() const override;
    void setPosition(int leftTwips, int topTwips) override;

    WindowHandle hwnd() const override;
    DrawingContext hdc() const override;

    bool onScreen() const override;
    QPoint cursorPos() const override;
    WindowHandle windowFromPoint(const QPoint& screen) const override;
    double twipsPerPixelX() const override { return 15.0; }
    double twipsPerPixelY() const override { return 15.0; }

    void setTimerEnabled(bool on) override;
    bool timerEnabled() const override { return timer_.isActive(); }

    QWidget* widget() override { return widget_.data(); }

    // The persistent image at the device pixel ratio (what the window shows).
    const QImage& persistentImage() const { return image_; }

private:
    friend class SurfaceWidget;

    struct Command {
        enum class Kind { Clear, Picture, Text, Focus } kind;
        QColor color;       // Clear: back colour; Text: fore colour
        PicturePtr picture; // Picture
        QRectF twips;       // Picture: target rectangle
        QPointF position;   // Text: top-left in twips
        QString text;
        QFont font;
        std::int16_t drawMode = 13;
        QRect focus; // Focus: pixels
    };

    void record(Command command);
    void render(QImage& target, const Command& command) const;
    QImage renderAll(qreal dpr) const;
    void rebuildImage();
    void ensureImageMatchesWidget();
    void applySize(int widthPixels, int heightPixels);
    void applyMask();
    QColor backColor() const;
    SurfaceEvents* listener() const { return events(); }

    QPointer<SurfaceWidget> widget_;
    QTimer timer_;
    QImage image_;
    std::vector<Command> commands_; // what the image holds since the last clear
    QSize knownSize_;               // the size the control was last told about

    std::int16_t enabled_ = -1;
    std::int32_t foreColor_;
    QFont font_;
    std::int16_t drawMode_ = 13;
    std::int16_t backStyle_ = 1;
    PicturePtr maskPicture_;
    QRegion appliedMask_;
    bool maskApplied_ = false;
    QString tag_;
    double textX_ = 0;
    double textY_ = 0;
};

// Qt input in the form the control's notifications carry it.
std::int16_t toKeyCode(const QKeyEvent& event);            // Windows virtual-key code, 0 when none
std::int16_t toShiftMask(Qt::KeyboardModifiers modifiers); // 1 Shift, 2 Ctrl, 4 Alt
std::int16_t toButtonMask(Qt::MouseButtons buttons);       // 1 primary, 2 secondary, 4 middle

} // namespace drevalo
