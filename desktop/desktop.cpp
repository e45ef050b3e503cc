#include "desktop/desktop.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>
#include <QWidget>
#include <QWindow>

namespace drevalo::desktop {
namespace {

class QtDesktop final : public Desktop {
public:
    QPoint CursorPos() const override { return QCursor::pos(); }

    QWidget* WidgetAt(QPoint global) const override {
        QWidget* widget = QApplication::widgetAt(global);
        // Wayland tells a client nothing about the pointer outside its windows: QCursor::pos()
        // stays at the last point seen inside them. There the leave event is what says the
        // pointer has gone, so a widget the pointer has left is no longer under it.
        static const bool pointerIsGlobal =
            !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
        if (widget != nullptr && !pointerIsGlobal && !widget->underMouse()) {
            return nullptr;
        }
        return widget;
    }

    bool StartSystemMove(QWidget* window) override {
        if (window == nullptr) {
            return false;
        }
        QWindow* handle = window->window()->windowHandle();
        return handle != nullptr && handle->startSystemMove();
    }

    bool PutClipboardText(const QString& text) override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard == nullptr) {
            return false;
        }
        clipboard->clear();
        clipboard->setText(text);
        return true;
    }

    bool OpenAddress(const QString& address) override {
        const QUrl url(address, QUrl::StrictMode);
        if (!url.isValid() || url.isRelative()) {
            return false;
        }
        return QDesktopServices::openUrl(url);
    }
};

} // namespace

Desktop& SystemDesktop() {
    static QtDesktop desktop;
    return desktop;
}

} // namespace drevalo::desktop
