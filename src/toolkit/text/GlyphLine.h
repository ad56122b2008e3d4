// A line of text as the face's glyphs at their places, taken straight from its character map and
// advances (kerning included) with no shaping: for the short words and levels a change of color
// redraws, which the full text layout would shape anew on every paint.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QString>

#include <optional>

class GlyphLine {
public:
    // Makes the line text in font, its first glyph's origin at (0, 0) on the baseline, and gives
    // its advance; the line of the last text is kept. Nothing where the text needs the full
    // layout: an empty text, more than one line, a character the face lacks, a character outside
    // the basic plane.
    std::optional<qreal> Set(const QFont& font, const QString& text);
    // The font changed: the next Set takes the face anew.
    void Forget();

    const QGlyphRun& Run() const { return run_; }
    qreal Ascent() const { return face_.ascent(); }

private:
    QRawFont face_;
    QGlyphRun run_;
    // What the line holds, and its advance; known_ false until the first Set after a Forget.
    QString text_;
    std::optional<qreal> width_;
    bool known_ = false;
};
