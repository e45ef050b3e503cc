#pragma once

// FakeSurface, the drawing surface of the control's own tests: it logs what the control draws,
// and a test drives it with notifications and tells it where the pointer is, with no widget
// and no desktop behind it. Also the skin strips that name their own columns.

#include "desktop/twips.h"
#include "widgets/ibutton/button_surface.h"
#include "widgets/ibutton/picture.h"

#include <QColor>
#include <QImage>

#include <string>
#include <vector>

namespace drevalo::testing {

// A strip whose column x has its own colour: red = x & 0xFF, green = x >> 8, blue = 77.
// A picture cut from it tells the column it starts at through its first pixel.
inline QImage ColumnStrip(int width, int height) {
    QImage img(width, height, QImage::Format_RGB32);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            img.setPixel(x, y, qRgb(x & 0xFF, (x >> 8) & 0xFF, 77));
    return img;
}

// "s<i>" when the picture starts at slot i of a strip with slots slotWidth wide, "x<col>" for
// any other column, "blank" for pixels that are not from a strip.
inline std::string PictureName(const Picture& picture, int slotWidth) {
    const QImage& img = picture.Image();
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
// Mouse notifications of the fake come one pixel in from the top left corner, in twips.
inline constexpr float kOnePixel = desktop::kTwipsPerPixel;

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

    void Press(std::int16_t button = 1, std::int16_t shift = 0) {
        Events()->SurfaceMouseDown(button, shift, kOnePixel, kOnePixel);
    }
    void Release(std::int16_t button = 1, std::int16_t shift = 0) {
        Events()->SurfaceMouseUp(button, shift, kOnePixel, kOnePixel);
    }
    void Move(std::int16_t button = 0) {
        Events()->SurfaceMouseMove(button, 0, kOnePixel, kOnePixel);
    }
    void Click() { Events()->SurfaceClick(); }
    void DblClick() { Events()->SurfaceDblClick(); }
    void KeyDown(std::int16_t code, std::int16_t shift = 0) {
        Events()->SurfaceKeyDown(code, shift);
    }
    void KeyPress(std::int16_t ascii) { Events()->SurfaceKeyPress(ascii); }
    void KeyUp(std::int16_t code, std::int16_t shift = 0) { Events()->SurfaceKeyUp(code, shift); }
    void FocusIn() { Events()->SurfaceGotFocus(); }
    void FocusOut() { Events()->SurfaceLostFocus(); }
    void Show() { Events()->SurfaceShow(); }
    void ShownUnderPointer() { Events()->SurfaceShownUnderPointer(); }
    // One tick of the hover timer, when it runs.
    void Tick() {
        if (timerOn_)
            Events()->SurfaceTimer();
    }

    // ---- ButtonSurface
    void Clear() override {
        log_.push_back("clear");
        textX_ = textY_ = 0;
        lastDrawWasClear_ = true;
    }
    void DrawPicture(const Picture& picture, double x, double y, double w, double h) override {
        const std::string name = PictureName(picture, slotWidth);
        if (lastDrawWasClear_ && !log_.empty() && log_.back() == "clear")
            log_.back() = "paint " + name;
        else
            log_.push_back("frame " + name);
        lastDrawWasClear_ = false;
        lastPictureRect = QRectF(x, y, w, h);
        lastPictureSize = picture.Image().size();
    }
    double TextWidth(const QString& text) const override { return charWidth * text.size(); }
    double TextHeight(const QString&) const override { return lineHeight; }
    void SetTextPosition(double x, double y) override {
        textX_ = x;
        textY_ = y;
    }
    double TextX() const override { return textX_; }
    double TextY() const override { return textY_; }
    void Print(const QString& text) override {
        log_.push_back("text " + text.toStdString() + " @" + Num(textX_) + "," + Num(textY_));
        lastDrawWasClear_ = false;
    }
    void DrawFocusRect(const QRect& r) override {
        log_.push_back("focus " + std::to_string(r.left()) + "," + std::to_string(r.top()) + "-" +
                       std::to_string(r.left() + r.width()) + "," +
                       std::to_string(r.top() + r.height()));
        lastDrawWasClear_ = false;
    }

    std::int16_t Enabled() const override { return enabled_; }
    void SetEnabled(std::int16_t v) override { enabled_ = v; }
    std::int32_t ForeColor() const override { return foreColor_; }
    void SetForeColor(std::int32_t v) override { foreColor_ = v; }
    QFont Font() const override { return font_; }
    void SetFont(const QFont& f) override { font_ = f; }
    std::int16_t DrawMode() const override { return drawMode_; }
    void SetDrawMode(std::int16_t v) override { drawMode_ = v; }
    std::int16_t BackStyle() const override { return backStyle_; }
    bool SetBackStyle(std::int16_t v) override {
        if (v != 0 && v != 1)
            return false;
        backStyle_ = v;
        backStyleHistory.push_back(v);
        return true;
    }
    void SetMaskPicture(PicturePtr p) override {
        mask_ = p;
        log_.push_back(p ? "mask " + PictureName(*p, slotWidth) : std::string("mask none"));
        lastDrawWasClear_ = false;
    }
    PicturePtr MaskPicture() const override { return mask_; }
    PicturePtr Image() const override {
        // Stands for the persistent image: a picture the size of the surface.
        QImage img(std::max(1, width_ / desktop::kTwipsPerPixel),
                   std::max(1, height_ / desktop::kTwipsPerPixel), QImage::Format_RGB32);
        img.fill(Qt::white);
        return Picture::FromImage(img);
    }
    QString Tag() const override { return tag_; }
    void SetTag(const QString& t) override { tag_ = t; }

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void SetWidth(int twips) override { SetSize(twips, height_); }
    void SetHeight(int twips) override { SetSize(width_, twips); }
    void SetSize(int w, int h) override {
        if (w == width_ && h == height_)
            return;
        width_ = w;
        height_ = h;
        ++resizes;
        Events()->SurfaceResize();
    }
    int Left() const override { return left_; }
    int Top() const override { return top_; }
    void SetPosition(int l, int t) override {
        left_ = l;
        top_ = t;
    }

    WindowHandle hwnd() const override { return 0x100; }
    DrawingContext hdc() const override { return 0x200; }
    bool OnScreen() const override { return shown; }
    QPoint CursorPos() const override {
        ++pointerQueries;
        return pointerOver ? QPoint(10, 10) : QPoint(900, 900);
    }
    WindowHandle WindowFromPoint(const QPoint& p) const override {
        if (p == QPoint(10, 10))
            return covered ? 0x300 : 0x100;
        return 0x400; // the host window around the control
    }
    double TwipsPerPixelX() const override { return desktop::kTwipsPerPixel; }
    double TwipsPerPixelY() const override { return desktop::kTwipsPerPixel; }

    void SetTimerEnabled(bool on) override { timerOn_ = on; }
    bool TimerEnabled() const override { return timerOn_; }

    int resizes = 0;
    QRectF lastPictureRect;
    QSize lastPictureSize;

private:
    static std::string Num(double v) {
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
    std::int16_t drawMode_ = kDrawModeCopy;
    std::int16_t backStyle_ = 1;
    PicturePtr mask_;
    QString tag_;
    double textX_ = 0, textY_ = 0;
    int width_ = 0, height_ = 0, left_ = 0, top_ = 0;
};

} // namespace drevalo::testing
