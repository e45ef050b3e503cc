#pragma once

#include "widgets/ibutton/button_surface.h"
#include "widgets/ibutton/picture.h"

#include <QColor>
#include <QImage>

#include <string>
#include <vector>

namespace drevalo::testing {

// A strip whose column x has its own colour: red = x & 0xFF, green = x >> 8, blue = 77.
// A picture cut from it tells the column it starts at through its first pixel.
inline QImage columnStrip(int width, int height) {
    QImage img(width, height, QImage::Format_RGB32);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            img.setPixel(x, y, qRgb(x & 0xFF, (x >> 8) & 0xFF, 77));
    return img;
}

// "s<i>" when the picture starts at slot i of a strip with slots slotWidth wide, "x<col>" for
// any other column, "blank" for pixels that are not from a strip.
inline std::string pictureName(const Picture& picture, int slotWidth) {
    const QImage& img = picture.image();
    if (img.isNull() || img.width() == 0 || img.height() == 0)
        return "empty";
    const QRgb p = img.pixel(0, 0);
    if (qBlue(p) != 77)
        return "blank";
    const int col = qRed(p) | (qGreen(p) << 8);
    if (slotWidth > 0 && col % slotWidth == 0)
        return "s" + std::to_string(col / slotWidth);
    return "x" + std::to_string(col);
}

// The drawing surface of the tests. Drawing is written to a shared log; a DrawButton shows as
// "paint s<i>" (a clear followed by a frame) or "clear" (no frame), then "text <t> @x,y".
class FakeSurface final : public ButtonSurface {
public:
    explicit FakeSurface(std::vector<std::string>& log) : log_(log) {}

    // ---- what a test controls
    bool pointerOver = false;       // the cursor lies over the surface
    bool covered = false;           // another window lies over the surface at the cursor
    bool shown = true;              // the surface's window is on screen
    mutable int pointerQueries = 0; // how often the cursor position was asked for
    int slotWidth = 35;             // for naming the frames drawn
    double charWidth = 105;         // text metrics in twips
    double lineHeight = 270;
    std::vector<std::int16_t> backStyleHistory;

    void press(std::int16_t button = 1, std::int16_t shift = 0) {
        events()->surfaceMouseDown(button, shift, 15, 15);
    }
    void release(std::int16_t button = 1, std::int16_t shift = 0) {
        events()->surfaceMouseUp(button, shift, 15, 15);
    }
    void move(std::int16_t button = 0) { events()->surfaceMouseMove(button, 0, 15, 15); }
    void click() { events()->surfaceClick(); }
    void dblClick() { events()->surfaceDblClick(); }
    void keyDown(std::int16_t code, std::int16_t shift = 0) {
        events()->surfaceKeyDown(code, shift);
    }
    void keyPress(std::int16_t ascii) { events()->surfaceKeyPress(ascii); }
    void keyUp(std::int16_t code, std::int16_t shift = 0) { events()->surfaceKeyUp(code, shift); }
    void focusIn() { events()->surfaceGotFocus(); }
    void focusOut() { events()->surfaceLostFocus(); }
    void show() { events()->surfaceShow(); }
    // One tick of the hover timer, when it runs.
    void tick() {
        if (timerOn_)
            events()->surfaceTimer();
    }

    // ---- ButtonSurface
    void clear() override {
        log_.push_back("clear");
        textX_ = textY_ = 0;
        lastDrawWasClear_ = true;
    }
    void drawPicture(const Picture& picture, double x, double y, double w, double h) override {
        const std::string name = pictureName(picture, slotWidth);
        if (lastDrawWasClear_ && !log_.empty() && log_.back() == "clear")
            log_.back() = "paint " + name;
        else
            log_.push_back("frame " + name);
        lastDrawWasClear_ = false;
        lastPictureRect = QRectF(x, y, w, h);
        lastPictureSize = picture.image().size();
    }
    double textWidth(const QString& text) const override { return charWidth * text.size(); }
    double textHeight(const QString&) const override { return lineHeight; }
    void setTextPosition(double x, double y) override {
        textX_ = x;
        textY_ = y;
    }
    double textX() const override { return textX_; }
    double textY() const override { return textY_; }
    void print(const QString& text) override {
        log_.push_back("text " + text.toStdString() + " @" + num(textX_) + "," + num(textY_));
        lastDrawWasClear_ = false;
    }
    void drawFocusRect(const QRect& r) override {
        log_.push_back("focus " + std::to_string(r.left()) + "," + std::to_string(r.top()) + "-" +
                       std::to_string(r.left() + r.width()) + "," +
                       std::to_string(r.top() + r.height()));
        lastDrawWasClear_ = false;
    }

    std::int16_t enabled() const override { return enabled_; }
    void setEnabled(std::int16_t v) override { enabled_ = v; }
    std::int32_t foreColor() const override { return foreColor_; }
    void setForeColor(std::int32_t v) override { foreColor_ = v; }
    QFont font() const override { return font_; }
    void setFont(const QFont& f) override { font_ = f; }
    std::int16_t drawMode() const override { return drawMode_; }
    void setDrawMode(std::int16_t v) override { drawMode_ = v; }
    std::int16_t backStyle() const override { return backStyle_; }
    bool setBackStyle(std::int16_t v) override {
        if (v != 0 && v != 1)
            return false;
        backStyle_ = v;
        backStyleHistory.push_back(v);
        return true;
    }
    void setMaskPicture(PicturePtr p) override {
        mask_ = p;
        log_.push_back(p ? "mask " + pictureName(*p, slotWidth) : std::string("mask none"));
        lastDrawWasClear_ = false;
    }
    PicturePtr maskPicture() const override { return mask_; }
    PicturePtr image() const override {
        // Stands for the persistent image: a picture the size of the surface.
        QImage img(std::max(1, width_ / 15), std::max(1, height_ / 15), QImage::Format_RGB32);
        img.fill(Qt::white);
        return Picture::fromImage(img);
    }
    QString tag() const override { return tag_; }
    void setTag(const QString& t) override { tag_ = t; }

    int width() const override { return width_; }
    int height() const override { return height_; }
    void setWidth(int twips) override { setSize(twips, height_); }
    void setHeight(int twips) override { setSize(width_, twips); }
    void setSize(int w, int h) override {
        if (w == width_ && h == height_)
            return;
        width_ = w;
        height_ = h;
        ++resizes;
        events()->surfaceResize();
    }
    int left() const override { return left_; }
    int top() const override { return top_; }
    void setPosition(int l, int t) override {
        left_ = l;
        top_ = t;
    }

    WindowHandle hwnd() const override { return 0x100; }
    DrawingContext hdc() const override { return 0x200; }
    bool onScreen() const override { return shown; }
    QPoint cursorPos() const override {
        ++pointerQueries;
        return pointerOver ? QPoint(10, 10) : QPoint(900, 900);
    }
    WindowHandle windowFromPoint(const QPoint& p) const override {
        if (p == QPoint(10, 10))
            return covered ? 0x300 : 0x100;
        return 0x400; // the host window around the control
    }
    double twipsPerPixelX() const override { return 15.0; }
    double twipsPerPixelY() const override { return 15.0; }

    void setTimerEnabled(bool on) override { timerOn_ = on; }
    bool timerEnabled() const override { return timerOn_; }

    int resizes = 0;
    QRectF lastPictureRect;
    QSize lastPictureSize;

private:
    static std::string num(double v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.')
            s.pop_back();
        return s;
    }

    std::vector<std::string>& log_;
    bool lastDrawWasClear_ = false;
    bool timerOn_ = false;
    std::int16_t enabled_ = -1;
    std::int32_t foreColor_ = std::int32_t(0x80000012u);
    QFont font_;
    std::int16_t drawMode_ = 13;
    std::int16_t backStyle_ = 1;
    PicturePtr mask_;
    QString tag_;
    double textX_ = 0, textY_ = 0;
    int width_ = 0, height_ = 0, left_ = 0, top_ = 0;
};

} // namespace drevalo::testing
