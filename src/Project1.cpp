// Korvena's entry: one application object, the one main window, the event loop.
#include "Unit1.h"

#include "toolkit/DrawnFrame.h"
#include "toolkit/ForeignDestroy.h"
#include "toolkit/Startup.h"
#include "toolkit/WindowFrame.h"

#include <QApplication>

#include <cstdio>

namespace {

int Refuse(const QString& line) {
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    return 1;
}

} // namespace

int main(int, char** argv) {
    if (const auto problem = ScaleFactorProblem())
        return Refuse(*problem);
    // The window is laid out in device pixels and the pick reads pixels back, so Qt must not
    // rescale it for the screen's density, unless the user asked for a scale themselves.
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR") &&
        !qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING"))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // A change of level repaints a few thousand pixels. Sent in the request, they cost less than
    // a shared-memory put, which makes Qt wait for the server's round trip before the next paint
    // of every move. The user's own choice stands.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");

    // The program takes no command line: Qt is shown only the program's name.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    const auto application = StartApplication(qtArgc, qtArgv);
    if (const auto problem = ScreenProblem())
        return Refuse(*problem);
    // The names docks and task bars match the window by to its desktop entry and icon: the
    // Wayland app id is the entry's name, the X11 window class is the entry's StartupWMClass.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.korvena.Korvena"));
    QCoreApplication::setApplicationName(QStringLiteral("Korvena"));

    TForm1 form;
    Form1 = &form;
    const auto frame = FrameOnWayland(form);
    QWidget& window = frame ? static_cast<QWidget&>(*frame) : form;
    // With its window destroyed by another client, the program has nothing left to show.
    const ForeignDestroyWatch watch(window, [] { QCoreApplication::exit(0); });
    KeepFixedFrame(window);
    window.show();
    const int code = application->exec();
    Form1 = nullptr;
    return code;
}
