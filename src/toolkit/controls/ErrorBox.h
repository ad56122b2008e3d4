// The modal error box: caption "Error", the stop icon, the message and one "OK" button that
// answers Enter and Escape, centred on the screen and blocking every window of the program.
#pragma once

#include <QString>

#include <functional>

void ShowErrorBox(const QString& message);

// What the box says of text that is not a number, wherever it was given.
inline const QString kNotANumber = QStringLiteral("Please Input Number!");

// Replaces the box with a handler, for tests that must not block; an empty handler brings the
// real box back. Returns the handler that was installed before.
using ErrorBoxHandler = std::function<void(const QString& message)>;
ErrorBoxHandler SetErrorBoxHandler(ErrorBoxHandler handler);
