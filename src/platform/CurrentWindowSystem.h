// The one place that chooses which window system's pieces the program uses.
#pragma once

#include "platform/WindowSystem.h"

// The system the application runs on; the application object must exist.
WindowSystem& CurrentWindowSystem();
