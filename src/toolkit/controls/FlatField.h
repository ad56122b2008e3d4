// A one-line text field framed by plain rectangles, cheap to repaint on every change of level: a
// frame in the mid color, in the highlight color while it has the focus. It paints every pixel of
// its rectangle. The base of the channel fields and the word entry.
#pragma once

#include <QLineEdit>

class FlatField : public QLineEdit {
    Q_OBJECT

public:
    // The margin QLineEdit keeps on either side of its text line, inside the frame's contents.
    static constexpr int kTextMargin = 2;

    explicit FlatField(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
};
