// The window was designed in "MS Sans Serif". Where that face is missing, an installed sans serif
// of close width stands in, so every caption still fits its control.
#pragma once

#include <QFont>

QFont DesignFont(int pixelHeight);
