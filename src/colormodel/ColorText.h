// A color given as text from outside the window: the clipboard, a drop. The forms are those the
// program writes and those art programs and code write: a word in the program's number syntax
// ($7FFF, 32767), a C literal (0x7FFF), and 24-bit colors (#RRGGBB, #RGB, rgb(r, g, b)).
#pragma once

#include "Levels.h"

#include <cstdint>
#include <string_view>

struct ColorText {
    enum class Kind {
        Word,       // a word 0-32767: `word`, and `hex` when it was written with "$" or "0x"
        Screen,     // a 24-bit color: `levels`, each byte / 8, as a screen pixel is read back
        OutOfRange, // a number, but no word: ignored, as the word entry ignores it
        NotAColor,  // none of the forms
    };
    Kind kind = Kind::NotAColor;
    int word = 0;
    bool hex = false;
    Levels levels{};

    friend bool operator==(const ColorText&, const ColorText&) = default;
};

// Spaces, tabs and line ends around the text are dropped first; then the whole of it must be
// one form. Hex digits may be of either case; "rgb" and "0x" too.
ColorText ParseColorText(std::string_view text);
