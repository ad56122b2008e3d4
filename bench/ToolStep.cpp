// tool-step PICTURE [STEPS] [ROUNDS]: what the palette tools cost on a picture's own palette of
// 256 slots, the picture shown at 4x, each beside a level step in the main window with the
// picture's most used slot linked in the same window. Two pairs, measured round by round:
//   - one step of the Adjust dialog's hue slider, a page (10 degrees) up and down in turn, which
//     recolors most slots, previewed on all 256 and the picture, the dialog open;
//   - a Sort by hue of all 256 slots with the pixels following their colors, ascending and
//     descending in turn, so that every sort moves the slots and the pixels.
// Each step runs until the program is idle, so that a repaint put off still counts in its step.
//
// Natively it prints, a line a pair, the CPU per step; under callgrind (--collect-atstart=no) it
// counts only the steps, one dump per kind and round, which scripts/bench-tools reads.
#include "StepHarness.h"

#include "Unit1.h"
#include "palettes/PaletteWindow.h"
#include "palettes/PaletteWindows.h"
#include "toolkit/controls/ErrorBox.h"
#include "toolkit/controls/PictureView.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QMessageBox>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <valgrind/callgrind.h>

#include <cstdio>
#include <string>

namespace {

void Print(const char* what, const step_harness::Measured& measured) {
    const std::vector<double>& ratios = measured.ratios;
    if (RUNNING_ON_VALGRIND || ratios.empty())
        return;
    // Fields: the tool, platform, the tool's step us, the linked step's us, median ratio, lowest,
    // highest, rounds.
    std::printf(
        "%s %s %.2f %.2f %.4f %.4f %.4f %zu\n", what, qPrintable(QGuiApplication::platformName()),
        step_harness::Median(measured.cpu[1]) * 1e6, step_harness::Median(measured.cpu[0]) * 1e6,
        step_harness::Median(ratios), *std::min_element(ratios.begin(), ratios.end()),
        *std::max_element(ratios.begin(), ratios.end()), ratios.size());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tool-step PICTURE [STEPS] [ROUNDS]\n");
        return 2;
    }
    const QString picturePath = QString::fromLocal8Bit(argv[1]);
    const int steps = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 11;
    // A sort redraws the whole picture: rounds of fewer steps of both kinds take as long.
    const int sorts = std::max(2, steps / 8);
    step_harness::ChoosePlatform();
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    SetErrorBoxHandler([](const QString&) {});

    int status = 0;
    TForm1 form;
    Form1 = &form;
    form.show();
    PaletteWindows palettes(form);
    if (!palettes.OpenFile(picturePath).isEmpty()) {
        std::fprintf(stderr, "tool-step: the picture did not open\n");
        return 1;
    }
    PaletteWindow& window = *palettes.All()[0];
    PictureView* picture = window.Picture();
    if (!picture || window.Document().Slots().size() != 256) {
        std::fprintf(stderr, "tool-step: no picture of 256 colors beside its slots\n");
        return 1;
    }
    picture->SetZoom(4);
    if (!QTest::qWaitForWindowExposed(&form) || !QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "tool-step: the windows were never shown\n");
        return 1;
    }
    // The linked step's slot: the one most of the drawn pixels show (index 0 and the transparent
    // indices are drawn as checks whatever their color). The pixels go with their colors as
    // they are sorted, so it is found again before each round of the steps.
    const auto linkMostDrawn = [&] {
        const std::vector<int> alphas = window.Document().SourceAlphas();
        int most = 1;
        for (int i = 1; i < 256; ++i)
            if ((static_cast<std::size_t>(i) >= alphas.size() ||
                 alphas[static_cast<std::size_t>(i)] != 0) &&
                picture->UsedBy(i) > picture->UsedBy(most))
                most = i;
        window.Link(most);
    };
    linkMostDrawn();
    window.Command("selectAll")->trigger();
    std::vector<QObject*> objects = step_harness::ObjectsOf({&form, &window});
    form.ScrollBar1->setValue(10);
    step_harness::RunToIdle(objects);
    const std::function<void(int)> linked = step_harness::LevelSteps(form.ScrollBar1, objects);

    // The Adjust dialog is modal: its steps are measured from inside its own loop.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QSlider* hue = dialog ? dialog->findChild<QSlider*>() : nullptr;
        if (!hue) {
            std::fprintf(stderr, "tool-step: no Adjust dialog with its hue slider\n");
            status = 1;
            if (dialog)
                dialog->reject();
            return;
        }
        std::vector<QObject*> all = objects;
        all.push_back(dialog);
        for (QObject* child : dialog->findChildren<QObject*>())
            all.push_back(child);
        const std::function<void(int)> slide = [hue, all, step = 0](int count) mutable {
            for (int i = 0; i < count; ++i) {
                step_harness::KeyTo(hue, (step++ & 1) ? Qt::Key_PageDown : Qt::Key_PageUp);
                step_harness::RunToIdle(all);
            }
        };
        // MeasureKinds sets up a kind, then runs its steps: the kind picks which steps.
        bool tool = false;
        const auto pick = [&](bool second) {
            tool = second;
            step_harness::RunToIdle(all);
        };
        const auto either = [&](int count) { (tool ? slide : linked)(count); };
        pick(false);
        linked(steps);
        pick(true);
        slide(steps);
        Print("adjust",
              step_harness::MeasureKinds(rounds, steps, pick, either, {"linked-adjust", "adjust"}));
        dialog->reject();
    });
    window.Command("adjust")->trigger();
    if (status != 0)
        return status;

    // The first sort asks whether the pixels follow: answered so, once for the window.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->checkBox()) {
            std::fprintf(stderr, "tool-step: the sort asked nothing of the pixels\n");
            status = 1;
            return;
        }
        box->checkBox()->setChecked(true);
        for (QAbstractButton* button : box->buttons())
            if (button->text().contains(QStringLiteral("follow")))
                button->click();
    });
    const std::uint64_t before = window.Document().PixelsKey();
    window.Command("sortHue")->trigger();
    step_harness::RunToIdle(objects);
    if (status != 0 || window.Document().PixelsKey() == before) {
        std::fprintf(stderr, "tool-step: the pixels did not follow the sort\n");
        return 1;
    }
    objects = step_harness::ObjectsOf({&form, &window});
    QAction* descending = window.Command("sortDescending");
    const std::function<void(int)> sort = [&](int count) {
        for (int i = 0; i < count; ++i) {
            descending->setChecked(!descending->isChecked());
            window.Command("sortHue")->trigger();
            step_harness::RunToIdle(objects);
        }
    };
    bool sorting = false;
    const auto pick = [&](bool second) {
        sorting = second;
        if (!second)
            linkMostDrawn();
        step_harness::RunToIdle(objects);
    };
    const auto either = [&](int count) { (sorting ? sort : linked)(count); };
    Print("sort", step_harness::MeasureKinds(rounds, sorts, pick, either, {"linked-sort", "sort"}));
    window.Unlink();
    window.Document().Abandon();
    return status;
}
