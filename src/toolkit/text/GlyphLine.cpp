#include "GlyphLine.h"

#include <QList>
#include <QPointF>
#include <QTextLayout>

std::optional<qreal> GlyphLine::Set(const QFont& font, const QString& text) {
    if (known_ && text == text_)
        return width_;
    if (!face_.isValid()) {
        face_ = QRawFont::fromFont(font);
        font_ = font;
        pairs_.clear();
    }
    known_ = true;
    text_ = text;
    width_.reset();
    if (!face_.isValid() || text.isEmpty() || text.contains(QLatin1Char('\n')))
        return width_;
    const QList<quint32> indexes = face_.glyphIndexesForString(text);
    if (indexes.size() != text.size() || indexes.contains(0u))
        return width_;
    // A text of one character has no pair: the window's first paint learns none.
    if (text.size() > 1)
        LearnPairs(text);
    QList<QPointF> positions;
    positions.reserve(indexes.size());
    QPointF pen;
    for (qsizetype i = 0; i < text.size(); ++i) {
        positions.append(pen);
        pen.rx() += i + 1 < text.size() ? PairAdvance(text[i], text[i + 1]) : LastAdvance(text[i]);
    }
    run_.setRawFont(face_);
    run_.setGlyphIndexes(indexes);
    run_.setPositions(positions);
    width_ = pen.x();
    return width_;
}

void GlyphLine::LearnPairs(const QString& text) {
    bool known = true;
    for (qsizetype i = 0; known && i + 1 < text.size(); ++i)
        known = pairs_.contains((quint32(text[i].unicode()) << 16) | text[i + 1].unicode());
    if (known)
        return;
    // The text itself, laid out once: each of its pairs keeps the distance the layout gives it.
    QTextLayout layout(text, font_);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    // One glyph a character here, in order: the pen positions come straight from the runs.
    QList<qreal> pen;
    for (const QGlyphRun& run : layout.glyphRuns())
        for (const QPointF& position : run.positions())
            pen.append(position.x());
    const bool oneEach = pen.size() == text.size();
    for (qsizetype at = 0; at + 1 < text.size(); ++at) {
        const quint32 key = (quint32(text[at].unicode()) << 16) | text[at + 1].unicode();
        pairs_.insert(key, oneEach ? pen[at + 1] - pen[at]
                                   : line.cursorToX(static_cast<int>(at + 1)) -
                                         line.cursorToX(static_cast<int>(at)));
    }
}

qreal GlyphLine::PairAdvance(QChar first, QChar second) {
    return pairs_.value((quint32(first.unicode()) << 16) | second.unicode());
}

qreal GlyphLine::LastAdvance(QChar last) {
    // Keyed apart from every pair: no character is U+0000.
    const quint32 key = quint32(last.unicode()) << 16;
    if (const auto known = pairs_.constFind(key); known != pairs_.cend())
        return *known;
    const qreal advance =
        face_.advancesForGlyphIndexes(face_.glyphIndexesForString(QString(last))).value(0).x();
    pairs_.insert(key, advance);
    return advance;
}

void GlyphLine::Forget() {
    face_ = QRawFont();
    pairs_.clear();
    known_ = false;
}
