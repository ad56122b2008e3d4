// Korvena's entry: one application object, the one main window, the event loop.
#include "Unit1.h"

#include <QApplication>

int main(int, char** argv) {
    // The window is laid out in device pixels and the pick reads pixels back, so Qt must not
    // rescale it for the screen's density, unless the user asked for a scale themselves.
    if (!qEnvironmentVariableIsSet("QT_SCALE_FACTOR") &&
        !qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING"))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");

    // The program takes no command line: Qt is shown only the program's name.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);

    TForm1 form;
    Form1 = &form;
    form.show();
    const int code = application.exec();
    Form1 = nullptr;
    return code;
}
