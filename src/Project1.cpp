// Korvena's entry: one application object, the one main window, the event loop.
#include "Unit1.h"
#include "platform/CurrentWindowSystem.h"
#include "toolkit/startup/Startup.h"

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
    SetPlatformDefaults();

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
    WindowSystem& system = CurrentWindowSystem();
    const auto frame = system.Frame(form);
    QWidget& window = frame ? *frame : form;
    // With its window destroyed by another client, the program has nothing left to show.
    const auto watch = system.WatchDestroy(window, [] { QCoreApplication::exit(0); });
    system.KeepFixedFrame(window);
    window.show();
    const int code = application->exec();
    Form1 = nullptr;
    return code;
}
