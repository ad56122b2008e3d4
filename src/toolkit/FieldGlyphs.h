// A text field that, while it shows a short text without the focus, draws it from the face's
// glyphs instead of through the text layout, pixel for pixel as QLineEdit draws it: the channel
// fields change on every move of a pick, and their paint was a large part of what a move cost.
// With the focus, a selection, a placeholder, or a text that needs the full layout, the field
// draws itself as ever.
#pragma once

class QLineEdit;

void DrawFieldFromGlyphs(QLineEdit* field);
