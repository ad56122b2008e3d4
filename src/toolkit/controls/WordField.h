// The word entry: a field narrow for its longest text. QLineEdit keeps a margin inside its frame
// and scrolls the first characters out of view once a text is wider than what is left; this
// field uses the whole inside of its frame, and draws a text that is still too wide a pixel or
// two tighter, so that every character it can hold stays in view.
#pragma once

#include "FlatField.h"

class WordField : public FlatField {
    Q_OBJECT

public:
    explicit WordField(QWidget* parent = nullptr);

private:
    void FitText();
};
