// picture-step PICTURE PALETTE [STEPS] [ROUNDS]: what a level step in the main window costs with
// the slot most of a shown picture's pixels use linked, in a palette window that shows the
// picture at 4x, beside the same step with the same slot linked in a window of the same palette
// (PALETTE, a file of its own) and no picture. Both windows are shown all along; the link moves
// between them round by round, and the ratio is taken within each round. Each step runs until
// the program is idle, so that a repaint put off still counts in its step.
//
// Natively it prints the CPU per step; under callgrind (--collect-atstart=no) it counts only the
// steps, one dump per kind and round, which scripts/bench-picture-step reads.
#include "StepHarness.h"

#include "Unit1.h"
#include "palettes/PaletteWindow.h"
#include "palettes/PaletteWindows.h"
#include "toolkit/controls/ErrorBox.h"
#include "toolkit/controls/PictureView.h"

#include <QApplication>
#include <QTest>

#include <valgrind/callgrind.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: picture-step PICTURE PALETTE [STEPS] [ROUNDS]\n");
        return 2;
    }
    const QString picturePath = QString::fromLocal8Bit(argv[1]);
    const QString palettePath = QString::fromLocal8Bit(argv[2]);
    const int steps = argc > 3 ? std::max(1, std::atoi(argv[3])) : 400;
    const int rounds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 15;
    step_harness::ChoosePlatform();
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    SetErrorBoxHandler([](const QString&) {});

    int status = 0;
    {
        TForm1 form;
        Form1 = &form;
        form.show();
        PaletteWindows palettes(form);
        if (!palettes.OpenFile(picturePath).isEmpty() ||
            !palettes.OpenFile(palettePath).isEmpty()) {
            std::fprintf(stderr, "picture-step: the files did not open\n");
            return 1;
        }
        PaletteWindow& shown = *palettes.All()[0];
        PaletteWindow& plain = *palettes.All()[1];
        PictureView* picture = shown.Picture();
        if (!picture || !picture->HasPicture() || plain.Picture()) {
            std::fprintf(stderr, "picture-step: the picture is not shown beside its slots\n");
            return 1;
        }
        picture->SetZoom(4);
        if (!QTest::qWaitForWindowExposed(&form) || !QTest::qWaitForWindowExposed(&shown) ||
            !QTest::qWaitForWindowExposed(&plain)) {
            std::fprintf(stderr, "picture-step: the windows were never shown\n");
            return 1;
        }
        const int slot = picture->MostUsed();
        const std::vector<QObject*> objects = step_harness::ObjectsOf({&form, &shown, &plain});
        form.ScrollBar1->setValue(10);
        step_harness::RunToIdle(objects);

        const std::function<void(int)> run = step_harness::LevelSteps(form.ScrollBar1, objects);
        const auto kind = [&](bool withPicture) {
            (withPicture ? plain : shown).Unlink();
            (withPicture ? shown : plain).Link(slot);
            step_harness::RunToIdle(objects);
        };
        for (const bool withPicture : {false, true}) {
            kind(withPicture);
            run(steps);
        }

        const step_harness::Measured measured =
            step_harness::MeasureKinds(rounds, steps, kind, run, {"plain", "picture"});
        const std::vector<double>& ratios = measured.ratios;
        if (shown.Document().History().StepCount() == 0 ||
            plain.Document().History().StepCount() == 0) {
            std::fprintf(stderr, "picture-step: the linked steps reached no slot\n");
            status = 1;
        }
        if (!RUNNING_ON_VALGRIND && !ratios.empty())
            // Fields: platform, with the picture us, without us, median ratio, lowest, highest,
            // rounds, the slot's pixels.
            std::printf("%s %.2f %.2f %.4f %.4f %.4f %zu %d\n",
                        qPrintable(QGuiApplication::platformName()),
                        step_harness::Median(measured.cpu[1]) * 1e6,
                        step_harness::Median(measured.cpu[0]) * 1e6, step_harness::Median(ratios),
                        *std::min_element(ratios.begin(), ratios.end()),
                        *std::max_element(ratios.begin(), ratios.end()), ratios.size(),
                        picture->UsedBy(slot));
        for (PaletteWindow* window : {&shown, &plain}) {
            window->Unlink();
            window->Document().Abandon();
        }
    }
    return status;
}
