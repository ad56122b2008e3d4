// The reference for start-up: a minimal Qt 6 Widgets window of Korvena's size with the same kinds
// of controls, built in the plainest way and doing nothing else.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>

// Builds fixed-position controls as children of one window, shows it and runs the event loop until
// the window closes.
int main(int, char** argv) {
    // Qt reads this while the application object is constructed, so it has to be set first; with
    // scaling off, the sizes below stay in device pixels.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    // QApplication keeps a reference to this count, so it must outlive the application; 1 passes
    // on the program name alone.
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal Qt"));
    window.setFixedSize(178, 401);
    (new QPlainTextEdit(QStringLiteral("0"), &window))->setGeometry(8, 8, 65, 25);
    (new QLineEdit(QStringLiteral("0"), &window))->setGeometry(80, 8, 42, 24);
    (new QPushButton(QStringLiteral("New "), &window))->setGeometry(130, 8, 44, 25);
    const char* names[] = {"   Red", " Green", "   Blue"};
    for (int i = 0; i < 3; ++i) {
        auto* bar = new QScrollBar(Qt::Horizontal, &window);
        bar->setGeometry(8, 40 + 24 * i, 65, 13);
        (new QLabel(QString::fromLatin1(names[i]), &window))->setGeometry(80, 40 + 24 * i, 42, 16);
        (new QLineEdit(QStringLiteral("0"), &window))->setGeometry(130, 32 + 24 * i, 33, 24);
        auto* up = new QToolButton(&window);
        up->setArrowType(Qt::UpArrow);
        // The arrows start at x 160 while the line edit reaches to 163; created after it, they
        // stack above it and stay whole.
        up->setGeometry(160, 32 + 24 * i, 13, 11);
        auto* down = new QToolButton(&window);
        down->setArrowType(Qt::DownArrow);
        down->setGeometry(160, 44 + 24 * i, 13, 11);
    }
    (new QCheckBox(QStringLiteral("Hex"), &window))->setGeometry(8, 112, 49, 17);
    auto* status = new QStatusBar(&window);
    // No layout places the bar: 382 + 19 = 401 puts it on the bottom edge.
    status->setGeometry(0, 382, 178, 19);
    status->showMessage(QStringLiteral("Flexible Color"));
    window.show();
    return application.exec();
}
