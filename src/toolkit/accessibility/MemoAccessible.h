// What assistive technology hears of a Memo: its text as its name and as its text, and in its
// description its color as levels and as a screen color; a change of text is announced once.
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// The factory Qt asks for a Memo's accessible interface; installed by InstallAccessibility.
QAccessibleInterface* MemoAccessibleFactory(const QString& className, QObject* object);
