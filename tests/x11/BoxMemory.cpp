// box-memory BOXES [MOST_BYTES_PER_BOX]: the real window on the X server of $DISPLAY brings the
// real "Please Input Number!" box BOXES times ("New " with an empty word entry), each closed by
// its OK button as soon as it is up, and reports how the resident memory grew per box after the
// first ones. With a bound, fails when the growth per box exceeds it.
#include "Unit1.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Presses the box's OK once the box is on the screen and painted, as a user would.
void PressOkWhenShown() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box && box->windowHandle() && box->windowHandle()->isExposed()) {
        // One more turn of the loop so that the exposed box is painted first.
        QTimer::singleShot(1, box, [box] { box->buttons().first()->click(); });
        return;
    }
    QTimer::singleShot(1, PressOkWhenShown);
}

void OneBox(TForm1& form) {
    QTimer::singleShot(0, PressOkWhenShown);
    form.Button2Click();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: box-memory BOXES [MOST_BYTES_PER_BOX]\n");
        return 2;
    }
    const long boxes = std::strtol(argv[1], nullptr, 10);
    const double most = argc > 2 ? std::strtod(argv[2], nullptr) : -1;
    QApplication application(argc, argv);
    TForm1 form;
    Form1 = &form;
    form.show();
    form.Edit4->clear();
    // The first boxes build what every box shares: fonts, the style's pieces, the window's class.
    for (int i = 0; i < 50; ++i)
        OneBox(form);
    const long before = ResidentKiB();
    for (long i = 0; i < boxes; ++i)
        OneBox(form);
    const long after = ResidentKiB();
    const double perBox = (after - before) * 1024.0 / static_cast<double>(boxes);
    std::printf("box-memory: %ld boxes after the first 50: resident %ld KiB -> %ld KiB, "
                "%.1f bytes per box\n",
                boxes, before, after, perBox);
    Form1 = nullptr;
    if (most >= 0 && perBox > most) {
        std::fprintf(stderr, "box-memory: more than %.0f bytes per box\n", most);
        return 1;
    }
    return 0;
}
