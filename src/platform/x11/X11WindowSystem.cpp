#include "X11WindowSystem.h"

#include "ForeignDestroy.h"
#include "MotifHints.h"
#include "ScreenFit.h"
#include "platform/FixedState.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

void X11WindowSystem::KeepFixedFrame(QWidget& window) {
    const WId id = window.winId();
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        SetMoveAndCloseHints(x11->connection(), static_cast<xcb_window_t>(id));
    // Some managers still grant a full-screen request for a window of one size. A minimized
    // window is the manager's to bring back.
    KeepPlainState(window, false);
}

std::unique_ptr<WindowSystem::Watch> X11WindowSystem::WatchDestroy(QWidget& window,
                                                                   std::function<void()> gone) {
    return std::make_unique<ForeignDestroyWatch>(window, std::move(gone));
}

std::unique_ptr<WindowSystem::Watch> X11WindowSystem::KeepOnScreen(QWidget& window) {
    return std::make_unique<ScreenFit>(window);
}

std::optional<QRgb> X11ScreenPick::PixelAt(const QPoint& global) {
    QScreen* screen = QGuiApplication::screenAt(global);
    if (!screen)
        return std::nullopt;
    const QPoint at = global - screen->geometry().topLeft();
    const QImage pixel = screen->grabWindow(0, at.x(), at.y(), 1, 1).toImage();
    if (pixel.isNull())
        return std::nullopt;
    return pixel.pixel(0, 0);
}
