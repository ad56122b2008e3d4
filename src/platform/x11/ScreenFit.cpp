/*
 * Moves a window so that its whole frame lies in the work area, using sizes read from the X
 * server. A ScreenFit fits its window when it is shown, and again when a _NET_FRAME_EXTENTS change
 * reaches the shared ExtentsFilter, which calls Fit from the event loop. Fit adds the extents to
 * the client size, starts from the place wanted at construction, and sends a configure request if
 * that place does not fit. The last frame size is kept, so repeated calls with the same size
 * change nothing.
 */
#include "ScreenFit.h"

#include "Xcb.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Up to `count` 32-bit values of a property of `type`; fewer where it holds fewer or none.
std::vector<std::uint32_t> Cardinals(xcb_connection_t* connection, xcb_window_t window,
                                     xcb_atom_t property, std::uint32_t count,
                                     xcb_atom_t type = XCB_ATOM_CARDINAL) {
    std::vector<std::uint32_t> values;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, count), nullptr);
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

// The event's window is not compared, so a change on one window wakes all registered fits; those
// whose frame size is unchanged return early in Fit.
class ExtentsFilter : public QAbstractNativeEventFilter {
public:
    std::vector<ScreenFit*> fits;
    xcb_atom_t extents = XCB_ATOM_NONE;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
        if (property->atom != extents)
            return false;
        for (ScreenFit* fit : fits) {
            QPointer<QObject> guard(fit);
            // Not from inside Qt's own handling of the event.
            QTimer::singleShot(0, fit, [fit, guard] {
                if (guard)
                    fit->Fit();
            });
        }
        return false;
    }
};

// The atom is set before the filter is installed. The QPointer clears when an application object
// goes, so a later one gets the filter too.
ExtentsFilter& Filter(xcb_connection_t* connection) {
    static ExtentsFilter filter;
    static QPointer<QCoreApplication> installedOn;
    if (installedOn != QCoreApplication::instance()) {
        installedOn = QCoreApplication::instance();
        filter.extents = InternAtom(connection, "_NET_FRAME_EXTENTS");
        installedOn->installNativeEventFilter(&filter);
    }
    return filter;
}

} // namespace

// QRect's right() is left + width - 1, hence the + 1. A 300x200 frame at (1800, 900) in a
// 1920x1080 area at the origin gets x = 1919 - 300 + 1 = 1620 and y = 1079 - 200 + 1 = 880. A
// frame too large either way takes the area's corner, which also keeps std::clamp's lower bound
// from passing its upper one.
QPoint FitInArea(const QRect& frame, const QRect& area) {
    if (frame.width() > area.width() || frame.height() > area.height())
        return area.topLeft();
    return {std::clamp(frame.left(), area.left(), area.right() - frame.width() + 1),
            std::clamp(frame.top(), area.top(), area.bottom() - frame.height() + 1)};
}

// The window must already have its wanted position here: `wanted_` is set once, and later fits
// start from it, not from where the window has gone since. At a ratio of 1.5, x = 101 becomes
// 151.5 and rounds to 152.
ScreenFit::ScreenFit(QWidget& window) : QObject(&window), window_(window) {
    const double ratio = window.devicePixelRatioF();
    // Where Qt will ask for the frame to go: its logical place, in device pixels.
    wanted_ = QPoint(static_cast<int>(std::lround(window.x() * ratio)),
                     static_cast<int>(std::lround(window.y() * ratio)));
    if (xcb_connection_t* connection = XcbConnection())
        Filter(connection).fits.push_back(this);
    window.installEventFilter(this);
}

// Unregisters, so that the filter's list holds no pointer to a deleted fit.
ScreenFit::~ScreenFit() {
    if (xcb_connection_t* connection = XcbConnection())
        std::erase(Filter(connection).fits, this);
}

bool ScreenFit::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Show)
        Fit();
    return false;
}

void ScreenFit::Fit() {
    xcb_connection_t* connection = XcbConnection();
    if (!connection || !window_.isVisible())
        return;
    const auto window = static_cast<xcb_window_t>(window_.winId());
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    if (!geometry)
        return;
    const xcb_window_t root = geometry->root;
    const QSize client(geometry->width, geometry->height);
    std::free(geometry);

    std::vector<std::uint32_t> extents =
        Cardinals(connection, window, Filter(connection).extents, 4);
    // Before the window manager has set the extents they count as zero and the client alone is
    // fitted; the property's arrival brings another call with the full frame.
    extents.resize(4, 0);
    // The extents come as left, right, top, bottom: a 400x300 client with 1, 1, 30, 1 makes a
    // 402x331 frame.
    const QSize frame(client.width() + static_cast<int>(extents[0] + extents[1]),
                      client.height() + static_cast<int>(extents[2] + extents[3]));
    // A move the user made later is the user's: only a new frame is fitted again.
    if (frame == fittedSize_)
        return;
    fittedSize_ = frame;

    // The work area of the current desktop, as the window manager reckons it; the whole screen
    // where no manager says.
    QRect area;
    const std::vector<std::uint32_t> desktop =
        Cardinals(connection, root, InternAtom(connection, "_NET_CURRENT_DESKTOP"), 1);
    const std::uint32_t index = desktop.empty() ? 0 : desktop.front();
    // The property holds four values a desktop, x, y, width and height. Desktop 2 needs 12 values
    // and uses those at 8 to 11; if fewer come, `area` stays empty and the screen is used below.
    const std::vector<std::uint32_t> areas =
        Cardinals(connection, root, InternAtom(connection, "_NET_WORKAREA"), 4 * (index + 1));
    if (areas.size() >= 4 * (index + 1)) {
        const std::uint32_t* a = areas.data() + 4 * index;
        area = QRect(static_cast<int>(a[0]), static_cast<int>(a[1]), static_cast<int>(a[2]),
                     static_cast<int>(a[3]));
    }
    if (area.isEmpty()) {
        xcb_get_geometry_reply_t* screen =
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, root), nullptr);
        if (!screen)
            return;
        area = QRect(0, 0, screen->width, screen->height);
        std::free(screen);
    }

    const QPoint place = FitInArea(QRect(wanted_, frame), area);
    if (place == wanted_)
        return;
    // Qt gives a window static gravity, where a position asked for is the client's own, or the
    // default north-west gravity, where it is the frame's.
    constexpr std::uint32_t kGravityFlag = 1u << 9;
    constexpr std::size_t kGravityField = 17;
    // Word 0 of the size hints holds the flags and word 17 the gravity, so 18 words are asked for.
    // A shorter property counts as not static.
    const std::vector<std::uint32_t> hints = Cardinals(connection, window, XCB_ATOM_WM_NORMAL_HINTS,
                                                       kGravityField + 1, XCB_ATOM_WM_SIZE_HINTS);
    const bool isStatic = hints.size() > kGravityField && (hints[0] & kGravityFlag) &&
                          hints[kGravityField] == XCB_GRAVITY_STATIC;
    // With left 1 and top 30, a frame meant for (1620, 880) needs its client asked to (1621, 910)
    // under static gravity.
    const QPoint to =
        isStatic ? place + QPoint(static_cast<int>(extents[0]), static_cast<int>(extents[2]))
                 : place;
    const std::uint32_t at[] = {static_cast<std::uint32_t>(to.x()),
                                static_cast<std::uint32_t>(to.y())};
    xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, at);
    xcb_flush(connection);
}
