#pragma once

// QtButtonSurface, the real drawing surface of a button: a Qt child widget (SurfaceWidget) that
// shows a persistent image rendered from a display list, with its mask, its hover timer and the
// pointer as the desktop seam reports it.

#include "desktop/desktop.h"
#include "desktop/twips.h"
#include "widgets/ibutton/button_surface.h"
#include "widgets/ibutton/display_list.h"
#include "widgets/ibutton/surface_widget.h"

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <cstdint>

namespace drevalo {

// The real drawing surface: a SurfaceWidget plus the persistent image, kept at the widget's
// device pixel ratio. The image is rebuilt from what was drawn since the last clear whenever
// the size or the ratio changes, so captions stay sharp on HiDPI screens without asking the
// control. Coordinates are twips of logical pixels (desktop/twips.h).
class QtButtonSurface final : public ButtonSurface, private SurfaceWidgetOwner {
public:
    // The pointer and the widget under it come from `desktop`, which must outlive the surface.
    QtButtonSurface(QWidget* host, desktop::Desktop& desktop);
    ~QtButtonSurface() override;

    void Clear() override;
    void DrawPicture(const Picture& picture, double x, double y, double width,
                     double height) override;
    double TextWidth(const QString& text) const override;
    double TextHeight(const QString& text) const override;
    void SetTextPosition(double x, double y) override;
    double TextX() const override { return textX_; }
    double TextY() const override { return textY_; }
    void Print(const QString& text) override;
    void DrawFocusRect(const QRect& pixels) override;

    std::int16_t Enabled() const override { return enabled_; }
    void SetEnabled(std::int16_t value) override;
    std::int32_t ForeColor() const override { return foreColor_; }
    void SetForeColor(std::int32_t value) override { foreColor_ = value; }
    QFont Font() const override { return font_; }
    void SetFont(const QFont& font) override { font_ = font; }
    std::int16_t DrawMode() const override { return drawMode_; }
    void SetDrawMode(std::int16_t value) override { drawMode_ = value; }
    std::int16_t BackStyle() const override { return backStyle_; }
    bool SetBackStyle(std::int16_t value) override;
    void SetMaskPicture(PicturePtr picture) override;
    PicturePtr MaskPicture() const override { return maskPicture_; }
    PicturePtr Image() const override;
    QString Tag() const override { return tag_; }
    void SetTag(const QString& tag) override { tag_ = tag; }

    int Width() const override;
    int Height() const override;
    void SetWidth(int twips) override;
    void SetHeight(int twips) override;
    void SetSize(int widthTwips, int heightTwips) override;
    int Left() const override;
    int Top() const override;
    void SetPosition(int leftTwips, int topTwips) override;

    WindowHandle hwnd() const override;
    DrawingContext hdc() const override;

    bool OnScreen() const override;
    QPoint CursorPos() const override;
    WindowHandle WindowFromPoint(const QPoint& screen) const override;
    double TwipsPerPixelX() const override { return desktop::kTwipsPerPixel; }
    double TwipsPerPixelY() const override { return desktop::kTwipsPerPixel; }

    void SetTimerEnabled(bool on) override;
    bool TimerEnabled() const override { return timer_.isActive(); }

    QWidget* Widget() override { return widget_.data(); }

    // The persistent image at the device pixel ratio (what the window shows).
    const QImage& PersistentImage() const;

    void ReportAccessibleStateChange(bool pressedChanged, bool checkedChanged) override;

private:
    // SurfaceWidgetOwner
    const QImage& ImageToShow() const override { return EnsureImageMatchesWidget(); }
    void WidgetResized(QSize size) override;

    void Record(DrawCommand command);
    void RebuildImage() const;
    // The persistent image at the widget's size, with every recorded command drawn.
    const QImage& EnsureImageMatchesWidget() const;
    QSize LogicalSize() const;
    void ApplySize(int widthPixels, int heightPixels);
    void ApplyMask();
    QColor BackColor() const;

    desktop::Desktop& desktop_;
    QPointer<SurfaceWidget> widget_;
    QTimer timer_;
    // What the image holds since the last clear; drawn when read (a paint, Image, hdc).
    DisplayList display_;
    QSize knownSize_; // the size the control was last told about

    std::int16_t enabled_ = -1;
    std::int32_t foreColor_;
    QFont font_;
    std::int16_t drawMode_ = kDrawModeCopy;
    std::int16_t backStyle_ = 1;
    PicturePtr maskPicture_;
    QRegion appliedMask_;
    bool maskApplied_ = false;
    QString tag_;
    double textX_ = 0;
    double textY_ = 0;
};

} // namespace drevalo
