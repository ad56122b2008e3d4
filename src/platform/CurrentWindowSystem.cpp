#include "CurrentWindowSystem.h"

#include <QGuiApplication>
#include <QPointer>

#ifdef KORVENA_X11
#include "x11/X11WindowSystem.h"
#endif
#ifdef KORVENA_WAYLAND
#include "wayland/WaylandWindowSystem.h"
#endif

namespace {

std::unique_ptr<WindowSystem> ForPlatform(const QString& platform) {
#ifdef KORVENA_X11
    if (platform == QLatin1String("xcb"))
        return std::make_unique<X11WindowSystem>();
#endif
#ifdef KORVENA_WAYLAND
    if (platform.startsWith(QLatin1String("wayland")))
        return std::make_unique<WaylandWindowSystem>();
#endif
    (void)platform;
    return std::make_unique<WindowSystem>();
}

} // namespace

WindowSystem& CurrentWindowSystem() {
    // One for each application object: tests make several in turn.
    static std::unique_ptr<WindowSystem> system;
    static QPointer<QCoreApplication> madeFor;
    if (!system || madeFor != QCoreApplication::instance()) {
        madeFor = QCoreApplication::instance();
        system = ForPlatform(QGuiApplication::platformName());
    }
    return *system;
}
