#include "WindowFrame.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The Motif window manager hints, as window managers read them from _MOTIF_WM_HINTS.
constexpr std::uint32_t kHintsFunctions = 1u << 0;
constexpr std::uint32_t kHintsDecorations = 1u << 1;
constexpr std::uint32_t kFunctionMove = 1u << 2;
constexpr std::uint32_t kFunctionClose = 1u << 5;
constexpr std::uint32_t kDecorationBorder = 1u << 1;
constexpr std::uint32_t kDecorationTitle = 1u << 3;
constexpr std::uint32_t kDecorationMenu = 1u << 4;

void SetMoveAndCloseHints(xcb_connection_t* connection, xcb_window_t window) {
    const char name[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    if (!atom)
        return;
    const std::array<std::uint32_t, 5> hints{
        kHintsFunctions | kHintsDecorations, kFunctionMove | kFunctionClose,
        kDecorationBorder | kDecorationTitle | kDecorationMenu, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom->atom, atom->atom, 32,
                        hints.size(), hints.data());
    xcb_flush(connection);
    std::free(atom);
}

// Undoes a maximized or full-screen state at once and, where `reshowMinimized`, a minimized
// one too.
class PlainState : public QObject {
public:
    PlainState(QWidget& widget, QWindow& window, bool reshowMinimized)
        : QObject(&window), widget_(widget), reshowMinimized_(reshowMinimized) {
        connect(&window, &QWindow::windowStateChanged, this, &PlainState::Undo);
    }

private:
    void Undo(Qt::WindowState state) {
        QWindow* window = widget_.windowHandle();
        if (state == Qt::WindowNoState || !window)
            return;
        if (state == Qt::WindowMinimized) {
            if (!reshowMinimized_)
                return;
            // A minimized surface cannot be brought back by its client, and a compositor
            // without a task bar offers no way back: the window is shown anew instead.
            QTimer::singleShot(0, &widget_, [this] {
                widget_.hide();
                widget_.setWindowState(Qt::WindowNoState);
                widget_.show();
            });
            return;
        }
        // Undone before the compositor has answered, so it never asks for another size.
        window->setWindowStates(Qt::WindowNoState);
        widget_.setWindowState(Qt::WindowNoState);
    }

    QWidget& widget_;
    bool reshowMinimized_;
};

} // namespace

void KeepFixedFrame(QWidget& window) {
    const QString platform = QGuiApplication::platformName();
    const WId id = window.winId();
    QWindow* handle = window.windowHandle();
    if (!handle)
        return;
    if (platform == QLatin1String("xcb")) {
        if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            SetMoveAndCloseHints(x11->connection(), static_cast<xcb_window_t>(id));
        // Some managers still grant a full-screen request for a window of one size. A
        // minimized window is the manager's to bring back.
        new PlainState(window, *handle, false);
    } else if (platform.startsWith(QLatin1String("wayland"))) {
        new PlainState(window, *handle, true);
    }
}
