// Korvena's entry: one application object, the one main window, the event loop.
#include "PaletteWindow.h"
#include "Unit1.h"
#include "platform/CurrentWindowSystem.h"
#include "toolkit/startup/CommandLine.h"
#include "toolkit/startup/PaletteTool.h"
#include "toolkit/startup/Startup.h"

#include "toolkit/controls/ErrorBox.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <string_view>
#include <vector>

namespace {

int Refuse(const QString& line) {
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    const CommandLine line = ReadCommandLine(std::vector<std::string_view>(argv + 1, argv + argc));
    switch (line.action) {
    case CommandLine::Action::Help:
        std::fputs(UsageText().c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case CommandLine::Action::Version:
        std::fputs(VersionText().c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case CommandLine::Action::Refuse:
        std::fprintf(stderr, "%s\n", line.problem.c_str());
        return kUsageExit;
    case CommandLine::Action::Convert:
    case CommandLine::Action::Print: {
        std::string out, err;
        int status = RunPaletteTool(line, out, err);
        std::fputs(err.c_str(), stderr);
        std::fputs(out.c_str(), stdout);
        if (std::fflush(stdout) != 0 && status == 0)
            status = 1;
        return status;
    }
    case CommandLine::Action::Run:
        break;
    }
    if (const auto problem = ScaleFactorProblem())
        return Refuse(*problem);
    SetPlatformDefaults();

    // The two options Qt would take from its arguments, given as the variables it reads anyway,
    // so that the line said when no display opens names the one that was tried.
    if (line.platform)
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(*line.platform));
    if (line.display)
        qputenv("DISPLAY", QByteArray::fromStdString(*line.display));
    // Qt is shown only the program's name: none of its other options may change the window.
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
    const auto onScreen = system.KeepOnScreen(window);
    window.show();
    QStringList files;
    for (const std::string& file : line.files)
        files << QFile::decodeName(QByteArray::fromStdString(file));
    const QStringList problems = PaletteWindow::Attach(form, window, files);
    for (const QString& problem : problems)
        std::fprintf(stderr, "korvena: %s\n", problem.toLocal8Bit().constData());
    // The files that opened stay open; the box names those that did not, once all are shown.
    if (!problems.isEmpty())
        QTimer::singleShot(0, [problems] { ShowErrorBox(problems.join(QLatin1Char('\n'))); });
    const int code = application->exec();
    // Before the window they listen to.
    for (PaletteWindow* palette : std::vector<PaletteWindow*>(PaletteWindow::All()))
        delete palette;
    Form1 = nullptr;
    return code;
}
