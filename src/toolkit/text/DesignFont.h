// The window was designed in "MS Sans Serif". Where that face is missing, an installed sans serif
// of close width stands in; where none is installed, the desktop's sans serif, narrowed as far as
// it must be, so every caption still fits its control.
#pragma once

#include <QFont>

QFont DesignFont(int pixelHeight);
