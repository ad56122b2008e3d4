#include "ExactPointer.h"

#include "platform/CurrentWindowSystem.h"
#include "platform/DevicePixels.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace {

// The child of `window` that the screen shows at device pixel `device`, from the window's own
// device origin: where Qt puts its edges (DeviceEdge).
const QWidget* ChildShownAt(const QWidget& window, QPoint device) {
    const QWidget* shown = nullptr;
    const QPoint o = window.mapTo(window.window(), QPoint(0, 0));
    const QPoint own = DeviceOffset(window);
    for (const QObject* object : window.children()) {
        const auto* child = qobject_cast<const QWidget*>(object);
        if (!child || !child->isVisible() || child->isWindow())
            continue;
        const QRect g = child->geometry();
        const QRect onScreen(
            QPoint(DeviceEdge(window, o.x() + g.left()), DeviceEdge(window, o.y() + g.top())) - own,
            QPoint(DeviceEdge(window, o.x() + g.right() + 1) - 1,
                   DeviceEdge(window, o.y() + g.bottom() + 1) - 1) -
                own);
        // Later children lie above earlier ones.
        if (onScreen.contains(device))
            shown = child;
    }
    return shown;
}

} // namespace

ExactPointer::ExactPointer(QWidget& window) : QObject(&window), window_(window) {
    window.installEventFilter(this);
}

bool ExactPointer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_) {
        // The native window exists from the first show on; its events are watched from then.
        // It is the window's own, or that of a frame the window was put in.
        QWindow* handle = window_.window()->windowHandle();
        if (event->type() == QEvent::Show && handle && handle != watched_) {
            handle->installEventFilter(this);
            watched_ = handle;
            originAsked_ = false;
        }
        return false;
    }
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::ScreenChangeInternal:
        originAsked_ = false;
        break;
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        last_ = NativeDevicePixel(*mouse);
        lastTime_ = mouse->timestamp();
        known_ = true;
        TakeFromChild(*mouse);
        break;
    }
    default:
        break;
    }
    return false;
}

QPoint ExactPointer::NativeDevicePixel(const QMouseEvent& mouse) {
    const qreal scale = DeviceScale(window_);
    QWidget& top = *window_.window();
    const QPoint offset = DeviceOffset(window_);
    if (!originAsked_) {
        origin_ = CurrentWindowSystem().DeviceOrigin(top);
        originAsked_ = true;
    }
    if (origin_)
        return DevicePixelAt(mouse.globalPosition(), scale) - *origin_ - offset;
    return DevicePixelAt(mouse.position(), scale) - offset;
}

// Qt gives a pointer event to the child under its rounded position. Where a child's edge falls
// inside a device pixel, the pixel may show the window's own surface while its events go to the
// child: those come to the window too, as it shows them. With a button held they go where the
// press went.
void ExactPointer::TakeFromChild(const QMouseEvent& mouse) {
    const bool pressOrHover =
        mouse.type() == QEvent::MouseButtonPress ||
        (mouse.type() == QEvent::MouseMove && mouse.buttons() == Qt::NoButton);
    const qreal scale = DeviceScale(window_);
    // Unscaled, Qt sends every event to the control the pointer's pixel shows.
    if (!pressOrHover || scale == 1)
        return;
    // Where Qt sends it: to the widget under the native position, rounded.
    QWidget& top = *window_.window();
    const QWidget* receiver = top.childAt(mouse.position().toPoint());
    if (!receiver || receiver == &window_ || !window_.isAncestorOf(receiver))
        return;
    const QPoint pixel(WindowPixelOf(last_.x(), scale), WindowPixelOf(last_.y(), scale));
    if (!window_.rect().contains(pixel) || ChildShownAt(window_, last_))
        return;
    const QPointF position = QPointF(last_) / scale;
    QMouseEvent own(mouse.type(), position, mouse.scenePosition(), mouse.globalPosition(),
                    mouse.button(), mouse.buttons(), mouse.modifiers(), mouse.pointingDevice());
    own.setTimestamp(mouse.timestamp());
    QCoreApplication::sendEvent(&window_, &own);
}

QPoint ExactPointer::DevicePixel(const QMouseEvent& event) const {
    const qreal scale = DeviceScale(window_);
    // The widget's event is the window's, rounded: the same moment and within a pixel of it.
    const QPointF exact = QPointF(last_) / scale;
    if (known_ && event.timestamp() == lastTime_ && qAbs(exact.x() - event.position().x()) <= 1.5 &&
        qAbs(exact.y() - event.position().y()) <= 1.5)
        return last_;
    return DevicePixelAt(event.position(), scale);
}

QPoint ExactPointer::WindowPixel(const QMouseEvent& event) const {
    const qreal scale = DeviceScale(window_);
    const QPoint device = DevicePixel(event);
    // A device pixel a child is shown in holds none of the window's own pixels. (Unscaled, the
    // surface's own reading of a covered pixel says so.)
    if (scale != 1 && ChildShownAt(window_, device))
        return {-1, -1};
    return {WindowPixelOf(device.x(), scale), WindowPixelOf(device.y(), scale)};
}
