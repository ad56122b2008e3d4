// What assistive technology hears of a Memo: its name, its text as its value, announced when it
// changes.
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// The factory Qt asks for a Memo's accessible interface; installed once by Memo itself.
QAccessibleInterface* MemoAccessibleFactory(const QString& className, QObject* object);
