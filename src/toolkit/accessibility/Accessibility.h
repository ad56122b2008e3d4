// What assistive technology reads of the controls Qt describes poorly or not at all: the
// up-down, the swatch, the status bar and its grip, and a window of plain widgets.
#pragma once

// Installs, once for the process, the factories Qt asks for those controls' accessible
// interfaces; before any of them is read.
void InstallAccessibility();
