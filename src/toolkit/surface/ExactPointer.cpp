#include "ExactPointer.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <QtMath>

namespace {

// A position a platform reports for an integer device pixel comes back from the division by the
// scale a hair below it now and then; that hair is not a pixel.
constexpr qreal kSlack = 1e-6;

int DevicePixelToWindowPixel(qreal logical, qreal scale) {
    const qreal device = std::floor(logical * scale + kSlack);
    return qFloor(device / scale + kSlack);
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
        }
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        last_ = mouse->position() - QPointF(window_.mapTo(window_.window(), QPoint(0, 0)));
        lastTime_ = mouse->timestamp();
        known_ = true;
        break;
    }
    default:
        break;
    }
    return false;
}

QPoint ExactPointer::WindowPixel(const QMouseEvent& event) const {
    const qreal scale = window_.devicePixelRatioF();
    QPointF exact = event.position();
    // The widget's event is the window's, rounded: the same moment and within a pixel of it.
    if (known_ && event.timestamp() == lastTime_ && qAbs(last_.x() - exact.x()) <= 1 &&
        qAbs(last_.y() - exact.y()) <= 1)
        exact = last_;
    return {DevicePixelToWindowPixel(exact.x(), scale), DevicePixelToWindowPixel(exact.y(), scale)};
}
