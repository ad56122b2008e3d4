#include "Accessibility.h"

#include "ControlAccessible.h"
#include "MemoAccessible.h"

#include <QAccessible>

void InstallAccessibility() {
    // Qt asks every installed factory, as often as it was installed.
    static const bool installed = [] {
        QAccessible::installFactory(ControlAccessibleFactory);
        QAccessible::installFactory(MemoAccessibleFactory);
        return true;
    }();
    (void)installed;
}
