// What the step benchmarks share: a key to a widget, everything it set going run until the
// program is idle (posted events, repaints, short timers), so that work put off still counts in
// its step, and the CPU clock. The harness's own look at the timers is left out of callgrind's
// count and of the CPU while a step is measured.
#pragma once

#include "toolkit/startup/Startup.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QKeyEvent>
#include <QThread>
#include <QWidget>

#include <valgrind/callgrind.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <functional>
#include <vector>

namespace step_harness {

// Before the application is made: offscreen unless the caller chose a platform, with the
// program's own platform defaults.
inline void ChoosePlatform() {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    SetPlatformDefaults();
}

inline double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The shortest wait, in ms, of a timer of 100 ms or less that `objects` hold; -1 when none does.
inline int ShortestTimer(const std::vector<QObject*>& objects) {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    int shortest = -1;
    for (QObject* object : objects)
        for (const auto& timer : dispatcher->registeredTimers(object))
            if (timer.interval <= 100) {
                const int left = std::max(0, dispatcher->remainingTime(timer.timerId));
                shortest = shortest < 0 ? left : std::min(shortest, left);
            }
    return shortest;
}

// Every object of the windows, for their timers; a timer anyone starts on a step is one of them.
inline std::vector<QObject*> ObjectsOf(const std::vector<QWidget*>& windows) {
    std::vector<QObject*> objects{QCoreApplication::instance()};
    for (QWidget* window : windows) {
        objects.push_back(window);
        for (QObject* child : window->findChildren<QObject*>())
            objects.push_back(child);
    }
    return objects;
}

// While the steps are counted, the harness's own look at the timers is left out of the count and
// of the CPU: it asks after hundreds of objects, far more than a step costs.
inline bool measuring = false;
inline double harnessSeconds = 0;

inline int ShortestTimerUncounted(const std::vector<QObject*>& objects) {
    if (!measuring)
        return ShortestTimer(objects);
    CALLGRIND_TOGGLE_COLLECT;
    const double start = CpuSeconds();
    const int wait = ShortestTimer(objects);
    harnessSeconds += CpuSeconds() - start;
    CALLGRIND_TOGGLE_COLLECT;
    return wait;
}

inline void RunToIdle(const std::vector<QObject*>& objects) {
    for (int pass = 0; pass < 1000; ++pass) {
        QCoreApplication::sendPostedEvents();
        const bool worked =
            QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents);
        if (worked)
            continue;
        const int wait = ShortestTimerUncounted(objects);
        if (wait < 0)
            return;
        if (wait > 0)
            QThread::msleep(static_cast<unsigned long>(wait));
    }
}

inline void KeyTo(QWidget* widget, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Steps of one level on `bar` (a scroll bar of the main window), back and forth so that the
// level stays in range, each run until the program is idle: `run(n)` takes n of them.
inline std::function<void(int)> LevelSteps(QWidget* bar, const std::vector<QObject*>& objects) {
    return [bar, objects, step = 0](int count) mutable {
        for (int i = 0; i < count; ++i) {
            KeyTo(bar, (step++ & 1) ? Qt::Key_Left : Qt::Key_Right);
            RunToIdle(objects);
        }
    };
}

// Two kinds of step measured round by round: `kind(second)` sets one up, `run(n)` takes n steps
// of it. The kinds alternate which goes first, so that a drift of the machine falls on both;
// under callgrind only the steps are counted, one dump a kind and round named `names[kind]`.
// `only` (0 or 1) measures that kind alone, for a profiler; -1 both.
struct Measured {
    std::array<std::vector<double>, 2> cpu; // the CPU a step of each kind, a round each
    std::vector<double> ratios;             // the second kind's over the first's, a round each
};

inline Measured MeasureKinds(int rounds, int steps, const std::function<void(bool)>& kind,
                             const std::function<void(int)>& run,
                             const std::array<const char*, 2>& names, int only = -1) {
    Measured measured;
    for (int round = 0; round < rounds; ++round) {
        double cpu[2] = {0, 0};
        for (const bool second : {round % 2 == 0, round % 2 != 0}) {
            if (only >= 0 && only != static_cast<int>(second))
                continue;
            kind(second);
            CALLGRIND_ZERO_STATS;
            CALLGRIND_TOGGLE_COLLECT;
            measuring = true;
            harnessSeconds = 0;
            const double start = CpuSeconds();
            run(steps);
            cpu[second] = (CpuSeconds() - start - harnessSeconds) / steps;
            measuring = false;
            CALLGRIND_TOGGLE_COLLECT;
            CALLGRIND_DUMP_STATS_AT(names[second]);
        }
        measured.cpu[0].push_back(cpu[0]);
        measured.cpu[1].push_back(cpu[1]);
        if (cpu[0] > 0)
            measured.ratios.push_back(cpu[1] / cpu[0]);
    }
    return measured;
}

} // namespace step_harness
