// What the window system under Qt offers beyond Qt itself, behind one interface: a frame that
// offers no more than a window of one size can do, the news that another client destroyed a
// window, and a pick of a color anywhere on the screen. Each system has its folder (x11/,
// wayland/), built where CMake's KORVENA_X11 and KORVENA_WAYLAND say; CurrentWindowSystem.cpp is
// the one place that asks Qt which platform runs. Where no folder serves the platform, the program
// runs with what Qt alone gives, and says what it then cannot do.
#pragma once

#include <QPoint>
#include <QPointF>
#include <QRgb>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QColor;

// A color anywhere on the screen, the way this system allows.
class ScreenPick {
public:
    enum class Way {
        None,   // no pick at all; Missing() says what it needs
        Follow, // the program holds the pointer and reads the screen under it
        Ask,    // a service of the desktop picks, and answers once
    };

    virtual ~ScreenPick() = default;

    virtual Way Offered() { return Way::None; }
    // What the pick needs where it is not offered, for the menu: "needs a desktop portal".
    virtual QString Missing() const { return QStringLiteral("not offered on this platform"); }

    // Follow: the screen's color under a pointer at `global`, a position of the virtual desktop
    // as Qt gives it, unrounded: the device pixel under the hot spot; nothing where it cannot
    // be read.
    virtual std::optional<QRgb> PixelAt(const QPointF& /*global*/) { return std::nullopt; }

    // Ask: `picked` hears the color the user chose, and is not called when they cancel or the
    // service fails.
    virtual void Ask(std::function<void(const QColor& color)>) {}
};

class WindowSystem {
public:
    // Ends watching a window when it goes.
    class Watch {
    public:
        virtual ~Watch() = default;
    };

    virtual ~WindowSystem() = default;

    // The window to show for the top-level `window`: a frame drawn around it where the system
    // leaves frames to the client, else nothing, and `window` is shown itself.
    virtual std::unique_ptr<QWidget> Frame(QWidget&) { return nullptr; }

    // Keeps the frame of a window of one size to what it can do: a title, a move, a close box.
    virtual void KeepFixedFrame(QWidget&) {}

    // Runs `gone` once, from the event loop, when another client destroys the native window of
    // the top-level `window`. Watching ends with the returned object, or with the widget.
    virtual std::unique_ptr<Watch> WatchDestroy(QWidget&, std::function<void()>) { return nullptr; }

    // Keeps the top-level `window`, as it is shown and framed, where it was placed if its whole
    // frame fits the screen's work area (what panels and docks leave of it), else moved just
    // enough to fit, else with its frame's top-left corner at the work area's. A later move is
    // the user's. Where the system places windows itself, nothing.
    virtual std::unique_ptr<Watch> KeepOnScreen(QWidget&) { return nullptr; }

    // Where the client area of the top-level `window` starts on the screen, in the screen's own
    // pixels, where the system can say it exactly. Under a scale Qt knows it only rounded.
    virtual std::optional<QPoint> DeviceOrigin(QWidget&) { return std::nullopt; }

    virtual ScreenPick& Pick() { return none_; }

private:
    ScreenPick none_;
};
