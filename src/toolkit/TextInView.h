// A one-line field narrow for its longest text: QLineEdit keeps a margin inside its frame and
// scrolls the first characters out of view once a text is wider than what is left.
#pragma once

class QLineEdit;

// The margin QLineEdit keeps on either side of its text line, inside the frame's contents.
inline constexpr int kLineEditMargin = 2;

// The field uses the whole inside of its frame, and draws a text that is still too wide a pixel
// or two tighter, so that every character the field can hold stays in view.
void KeepTextInView(QLineEdit* edit);
