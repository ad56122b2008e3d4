#include "Startup.h"

#include <QApplication>
#include <QScreen>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

constexpr double kSmallestScale = 0.5;
constexpr double kLargestScale = 8;

QString WaylandDisplayTried() {
    return QStringLiteral("the Wayland display \"%1\"")
        .arg(qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0")));
}

QString XDisplayTried() {
    if (!qEnvironmentVariableIsSet("DISPLAY"))
        return QStringLiteral("the X display, but DISPLAY is not set");
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return QStringLiteral("the X display, but DISPLAY is empty");
    return QStringLiteral("the X display \"%1\"").arg(qEnvironmentVariable("DISPLAY"));
}

// Which displays Qt was to open, in words, for the one line that says none could be.
QString DisplaysTried() {
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (platform.startsWith(QLatin1String("wayland")))
        return WaylandDisplayTried();
    if (platform.startsWith(QLatin1String("xcb")))
        return XDisplayTried();
    if (!platform.isEmpty())
        return QStringLiteral("the platform QT_QPA_PLATFORM=%1").arg(platform);
    // Without a choice Qt goes to Wayland first in a Wayland session, then to X.
    if (qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland"))
        return WaylandDisplayTried() + QStringLiteral(" and ") + XDisplayTried();
    return XDisplayTried();
}

// While the application object is made, Qt's messages are held back: when no display opens
// they are the noise before an abort, and the user gets one line instead. When the display
// opens they are passed on as they came.
struct HeldMessage {
    QtMsgType type;
    QString category;
    QString text;
};
std::vector<HeldMessage>& Held() {
    static std::vector<HeldMessage> held;
    return held;
}
QtMessageHandler& PreviousHandler() {
    static QtMessageHandler previous = nullptr;
    return previous;
}

void HoldMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        const QByteArray line = QStringLiteral("korvena: no display could be opened: tried %1\n")
                                    .arg(DisplaysTried())
                                    .toLocal8Bit();
        std::fputs(line.constData(), stderr);
        std::fflush(stderr);
        // Qt aborts once the handler returns; nothing has been shown, so nothing is lost.
        std::_Exit(1);
    }
    Held().push_back({type, QString::fromLatin1(context.category ? context.category : ""), text});
}

} // namespace

std::optional<QString> ScaleFactorProblem() {
    // An empty value is no value to Qt; it is none here either.
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
        return std::nullopt;
    const QByteArray text = qgetenv("QT_SCALE_FACTOR");
    // The same parse Qt applies to it, so that what passes here is what Qt will use.
    bool ok = false;
    const double scale = text.toDouble(&ok);
    if (ok && std::isfinite(scale) && scale >= kSmallestScale && scale <= kLargestScale)
        return std::nullopt;
    return QStringLiteral("korvena: QT_SCALE_FACTOR=%1 is not a scale from 0.5 to 8")
        .arg(QString::fromLocal8Bit(text));
}

std::unique_ptr<QApplication> StartApplication(int& argc, char** argv) {
    PreviousHandler() = qInstallMessageHandler(HoldMessages);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(PreviousHandler());
    for (const HeldMessage& message : std::exchange(Held(), {})) {
        const QByteArray category = message.category.toLatin1();
        const QMessageLogContext context(nullptr, 0, nullptr, category.constData());
        PreviousHandler()(message.type, context, message.text);
    }
    return application;
}

void SetPlatformDefaults() {
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR") &&
        !qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING"))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // A change of level repaints a few thousand pixels. Sent in the request, they cost less than
    // a shared-memory put, after which Qt waits for the server's round trip before it paints
    // again: once on every move of a pick.
    // Qt takes any value as a no, so a user's 0 is made to mean shared memory after all.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    else if (qgetenv("QT_XCB_NO_MITSHM") == "0")
        qunsetenv("QT_XCB_NO_MITSHM");
}

std::optional<QString> ScreenProblem() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QStringLiteral("korvena: the display has no screen to show the window on");
    if (screen->depth() < 15)
        return QStringLiteral("korvena: the screen shows %1-bit color; the window needs at least "
                              "15 bits per pixel")
            .arg(screen->depth());
    return std::nullopt;
}
