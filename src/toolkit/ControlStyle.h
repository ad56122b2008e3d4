// The application's style, adjusted where the platform's controls behave otherwise than Qt's.
#pragma once

class QCheckBox;
class QScrollBar;

// A scroll bar whose every position has a pixel of thumb travel of its own, so that a drag passes
// every level; a click in the trough with any button steps by one, never jumps to the pointer;
// a frame in the highlight color shows that it has the keyboard focus.
void UseLevelScrollBar(QScrollBar* bar);

// A check box that takes a click anywhere in its rectangle, not only on its box and caption.
void UseWholeCheckBox(QCheckBox* box);
