// What assistive technology reads of a palette's slot grid: a list whose items are the slots,
// each named with what the grid says of it, the current one focused, the selected ones selected.
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

QAccessibleInterface* SlotGridAccessibleFactory(const QString& className, QObject* object);
