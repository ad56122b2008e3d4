// The text field of one channel's level. While it shows a short text without the focus it draws
// the text from the face's glyphs instead of through the text layout, pixel for pixel as
// QLineEdit draws it: the channel fields change on every move of a pick, and their paint was a
// large part of what a move cost. With the focus, a selection, a placeholder, or a text that
// needs the full layout, it draws itself as any QLineEdit does. The glyph drawing holds only
// while the field keeps QLineEdit's own geometry of the text line: its margins, a left-to-right
// left alignment centred in height, and no letter or word spacing of its own.
#pragma once

#include "FlatField.h"
#include "toolkit/text/GlyphLine.h"

#include <QHash>

class ChannelField : public FlatField {
    Q_OBJECT

public:
    explicit ChannelField(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool Quiet() const;
    bool PaintFromGlyphs();
    int LineHeight(const QString& text);

    QHash<QString, int> heights_;
    GlyphLine line_;
};
