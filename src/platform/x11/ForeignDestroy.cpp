#include "ForeignDestroy.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace {

struct Watched {
    const ForeignDestroyWatch* watch;
    WId id;
    std::function<void()> gone;
};

class DestroyFilter : public QAbstractNativeEventFilter {
public:
    std::vector<Watched> watched;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const std::uint8_t kind = event->response_type & 0x7f;
        if (kind == 0) {
            // Qt would go on using the dead window until its widget goes: hiding, painting,
            // destroying it. Those requests fail, and are no fault of the program's.
            const auto* error = static_cast<const xcb_generic_error_t*>(message);
            return destroyed_.contains(error->resource_id);
        }
        if (kind != XCB_DESTROY_NOTIFY)
            return false;
        const auto* destroy = static_cast<const xcb_destroy_notify_event_t*>(message);
        for (const Watched& w : watched) {
            if (w.id != destroy->window)
                continue;
            destroyed_.insert(destroy->window);
            // Not from inside Qt's event handling: the owner may close the window or the program.
            QTimer::singleShot(0, [gone = w.gone] { gone(); });
        }
        return false;
    }

private:
    std::unordered_set<std::uint32_t> destroyed_;
};

// One filter for the process, installed on whichever application object is running.
DestroyFilter& Filter() {
    static DestroyFilter filter;
    static QPointer<QCoreApplication> installedOn;
    if (installedOn != QCoreApplication::instance()) {
        installedOn = QCoreApplication::instance();
        installedOn->installNativeEventFilter(&filter);
    }
    return filter;
}

} // namespace

ForeignDestroyWatch::ForeignDestroyWatch(QWidget& window, std::function<void()> gone) {
    QPointer<QWidget> guard(&window);
    // The watch runs only while the widget lives, so its handler never meets a deleted window.
    Filter().watched.push_back({this, window.winId(), [guard, gone = std::move(gone)] {
                                    if (guard)
                                        gone();
                                }});
}

ForeignDestroyWatch::~ForeignDestroyWatch() {
    std::erase_if(Filter().watched, [this](const Watched& w) { return w.watch == this; });
}
