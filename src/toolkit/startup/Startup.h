// What the program checks before it shows a window: that Qt can be started sanely here, and that
// the screen can show the window. Each refusal is one line for the user and a non-zero exit.
#pragma once

#include <QString>

#include <memory>
#include <optional>

class QApplication;

// Why QT_SCALE_FACTOR cannot be used, if it is set to something other than a scale from 0.5 to
// 8. Qt itself takes any number, and a zero, a negative or a huge one leaves a process with no
// window or an enormous one.
std::optional<QString> ScaleFactorProblem();

// Sets, where the user has not, how Qt is to draw for this program: in device pixels, with no
// rescaling for the screen's density (the window is laid out, and the pick reads, in pixels),
// and, on X11, with each paint sent in its request rather than through shared memory. Before the
// application object exists.
void SetPlatformDefaults();

// The application object. Where no display can be opened, Qt would end the process with an
// abort and a word about reinstalling; instead this says in one line which display was tried
// and ends the process with exit code 1.
std::unique_ptr<QApplication> StartApplication(int& argc, char** argv);

// Why the screen cannot show the window: one of fewer than 15 bits per pixel, which Qt can
// neither paint on nor run on for long.
std::optional<QString> ScreenProblem();
