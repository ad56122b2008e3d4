// What the window system under Qt offers beyond Qt itself, behind one interface: a frame that
// offers no more than a window of one size can do, the news that another client destroyed a
// window, and a pick of a color anywhere on the screen. Each system has its folder (x11/,
// wayland/), built where CMake's KORVENA_X11 and KORVENA_WAYLAND say; CurrentWindowSystem.cpp is
// the one place that asks Qt which platform runs. Where no folder serves the platform, the program
// runs with what Qt alone gives, and says what it then cannot do.
#pragma once

#include <QColor>
#include <QPoint>
#include <QPointF>
#include <QRgb>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWindow;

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

    // Follow: whether `window`, which Qt has just told to grab the pointer, holds it as the
    // system sees it. Qt's answer can be yes while another client holds the grab.
    virtual bool HoldsPointer(QWindow& /*window*/) { return true; }

    // Ask: `picked` hears the color the user chose; `failed` hears, in words for the user, why
    // none came when the service failed or answered with no color; neither when the user
    // cancels. Neither is called before Ask returns, and the wait blocks nothing.
    virtual void Ask(std::function<void(const QColor& color)> /*picked*/,
                     std::function<void(const QString& why)> /*failed*/) {}
};

// What another program handed over, read without waiting on it: a color, a text, or what came
// instead.
struct PeerData {
    enum class Outcome {
        Color,    // `color` holds it
        Text,     // `text` holds it
        Nothing,  // no program holds the data
        NoText,   // the data is of no kind the program reads, or was refused
        NoAnswer, // its owner did not answer within the deadline
        Cut,      // its owner stopped, or went, part of the way through
        TooLarge, // far more than any color, given up on
        Files,    // a drop of files (text/uri-list): `files` holds their local paths
    };
    Outcome outcome = Outcome::Nothing;
    QColor color;
    QString text;
    // The bytes of each path, which need not be UTF-8.
    std::vector<std::string> files;
};

// A read under way. Ending it gives up quietly: what it reads for hears nothing more.
class PeerRead {
public:
    virtual ~PeerRead() = default;
};

// Hears a read's one outcome, from the event loop. It is the read's last act: the read may be
// ended from here.
using PeerReadDone = std::function<void(const PeerData&)>;

// What a read takes: the clipboard, or the text last selected (X's primary selection, which a
// middle click pastes); a color where one is offered, or text only, as a field takes.
struct PeerAsk {
    enum class From { Clipboard, Selection };
    From from = From::Clipboard;
    bool textOnly = false;
};

// Longest a read waits on another program, in all.
inline constexpr int kPeerDeadlineMs = 1000;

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

    // Reads what the clipboard (or the selection) holds without waiting on its owner: `done`
    // hears it within about kPeerDeadlineMs. Nothing where only Qt's own read (which waits) is
    // to be had.
    virtual std::unique_ptr<PeerRead> ReadClipboard(PeerAsk /*ask*/, PeerReadDone /*done*/) {
        return nullptr;
    }

    // Takes the drops of other programs on the top-level `window` the same way. At each drop,
    // `wanted` says whether to take it (else Qt delivers it as ever); a taken drop's read goes
    // to `reading`, to be kept until `done` hears what came, or ended to give up. The source is
    // told the drop was accepted only when its data arrived. Nothing where Qt's own delivery
    // (which waits) is all there is; the watch ends with the returned object.
    virtual std::unique_ptr<Watch>
    TakeDrops(QWidget& /*window*/, std::function<bool()> /*wanted*/,
              std::function<void(std::unique_ptr<PeerRead>)> /*reading*/, PeerReadDone /*done*/) {
        return nullptr;
    }

private:
    ScreenPick none_;
};
