// A line of text as the face's glyphs at their places, taken straight from its character map,
// with no shaping of the line: for the short words and levels a change of color redraws, which
// the full text layout would shape anew on every paint. The distance from one glyph to the next
// is the one the text layout gives that pair of characters, learnt once and kept:
// a face's kerning may live where only the shaper reads it (DejaVu's does), and the words must
// look as the layout draws them under whatever face fontconfig gives.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QHash>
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
    // Where `text` holds a pair not met before, lays it out once and keeps the distance of each
    // of its pairs: from the pen position of the first character to that of the second.
    void LearnPairs(const QString& text);
    qreal PairAdvance(QChar first, QChar second);
    qreal LastAdvance(QChar last);

    QFont font_;
    QRawFont face_;
    QHash<quint32, qreal> pairs_;

    QGlyphRun run_;
    // What the line holds, and its advance; known_ false until the first Set after a Forget.
    QString text_;
    std::optional<qreal> width_;
    bool known_ = false;
};
