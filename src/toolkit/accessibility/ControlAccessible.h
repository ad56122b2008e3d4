// What assistive technology reads of the controls Qt describes poorly: an up-down is a spin
// button with its position as value and increment and decrement actions; a window of plain
// widgets is a frame; a status bar is read as its message, and a new message is announced.
#pragma once

class QAccessibleInterface;
class QObject;
class QStatusBar;
class QString;

// Qt's factory signature; installed by InstallAccessibility.
QAccessibleInterface* ControlAccessibleFactory(const QString& className, QObject* object);

// Makes the status bar read as its message, announcing each change of it.
void ReadStatusBar(QStatusBar& bar);
