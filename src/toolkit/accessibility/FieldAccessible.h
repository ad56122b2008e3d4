// What assistive technology reads of the text fields: a text with its selection, its caret and
// its attributes in whole runs. Qt's own reports one more run than the text has, empty, at its
// end, and Orca then reads a selected "$7FFF" as "$7FF".
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// Qt's factory signature; installed by InstallAccessibility.
QAccessibleInterface* FieldAccessibleFactory(const QString& className, QObject* object);
