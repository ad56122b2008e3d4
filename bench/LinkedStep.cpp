// linked-step [STEPS] [ROUNDS]: what a level step in the main window costs with a slot of a shown
// 256-slot palette window linked, beside the same step with the same window shown and nothing
// linked. Each step is a key on the scroll bar, then everything it set going (posted events,
// repaints, short timers) run until the program is idle, so that work put off still counts in its
// step. The two kinds alternate round by round, and the ratio is taken within each round.
//
// Natively it prints the CPU per step (every thread of the process); under callgrind
// (--collect-atstart=no) it counts only the steps, one dump per kind and round, which
// scripts/bench-linked reads.
#include "StepHarness.h"

#include "Unit1.h"
#include "palette/formats/FileFormats.h"
#include "palettes/PaletteWindow.h"
#include "palettes/PaletteWindows.h"
#include "toolkit/controls/ErrorBox.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <valgrind/callgrind.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string PaletteFile(const QTemporaryDir& dir) {
    Palette palette;
    for (int k = 0; k < 256; ++k)
        palette.words.push_back(static_cast<std::uint16_t>((k * 4111 + 1234) % 32768));
    const std::string path = dir.filePath(QStringLiteral("linked.pal")).toStdString();
    std::ofstream(path, std::ios::binary) << WritePalette(palette);
    return path;
}

} // namespace

int main(int argc, char** argv) {
    const int steps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 400;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    // "linked" or "unlinked" runs that kind alone, for a profiler.
    const std::string only = argc > 3 ? argv[3] : "";
    step_harness::ChoosePlatform();
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    SetErrorBoxHandler([](const QString&) {});

    QTemporaryDir dir;
    int status = 0;
    {
        TForm1 form;
        Form1 = &form;
        form.show();
        PaletteWindows palettes(form);
        if (!palettes.OpenFile(QString::fromStdString(PaletteFile(dir))).isEmpty()) {
            std::fprintf(stderr, "linked-step: the palette did not open\n");
            return 1;
        }
        PaletteWindow& window = *palettes.All().back();
        if (!QTest::qWaitForWindowExposed(&form) || !QTest::qWaitForWindowExposed(&window)) {
            std::fprintf(stderr, "linked-step: the windows were never shown\n");
            return 1;
        }
        const std::vector<QObject*> objects = step_harness::ObjectsOf({&form, &window});
        form.ScrollBar1->setValue(10);
        step_harness::RunToIdle(objects);

        const std::function<void(int)> run = step_harness::LevelSteps(form.ScrollBar1, objects);
        const auto kind = [&](bool linked) {
            if (linked)
                window.Link(17);
            else
                window.Unlink();
            step_harness::RunToIdle(objects);
        };
        // Warm: the glyphs of every level's text, and the history's first growth.
        for (const bool linked : {false, true}) {
            kind(linked);
            run(steps);
        }

        const step_harness::Measured measured =
            step_harness::MeasureKinds(rounds, steps, kind, run, {"unlinked", "linked"},
                                       only.empty() ? -1 : static_cast<int>(only == "linked"));
        const std::vector<double>& ratios = measured.ratios;
        if (window.Document().History().StepCount() == 0) {
            std::fprintf(stderr, "linked-step: the linked steps reached no slot\n");
            status = 1;
        }
        if (!RUNNING_ON_VALGRIND && !ratios.empty())
            // Fields: platform, linked us, unlinked us, median ratio, lowest, highest, rounds.
            std::printf("%s %.2f %.2f %.4f %.4f %.4f %zu\n",
                        qPrintable(QGuiApplication::platformName()),
                        step_harness::Median(measured.cpu[1]) * 1e6,
                        step_harness::Median(measured.cpu[0]) * 1e6, step_harness::Median(ratios),
                        *std::min_element(ratios.begin(), ratios.end()),
                        *std::max_element(ratios.begin(), ratios.end()), ratios.size());
        window.Unlink();
        window.Document().Abandon();
    }
    return status;
}
