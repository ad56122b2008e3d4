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
        pairsLearned_ = false;
        alphabet_ = QStringLiteral("$0123456789ABCDEF");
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
    bool known = pairsLearned_;
    for (const QChar c : text) {
        if (!alphabet_.contains(c)) {
            alphabet_ += c;
            known = false;
        }
    }
    if (known)
        return;
    // Every ordered pair of the characters met so far, in one layout: "ab ac ..." (the spaces
    // keep each pair from its neighbours).
    QString pairs;
    pairs.reserve(alphabet_.size() * alphabet_.size() * 3);
    for (const QChar first : alphabet_)
        for (const QChar second : alphabet_) {
            pairs += first;
            pairs += second;
            pairs += QLatin1Char(' ');
        }
    pairsLearned_ = true;
    QTextLayout layout(pairs, font_);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    for (qsizetype at = 0; at + 1 < pairs.size(); at += 3) {
        const quint32 key = (quint32(pairs[at].unicode()) << 16) | pairs[at + 1].unicode();
        pairs_.insert(key, line.cursorToX(static_cast<int>(at + 1)) -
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
    pairsLearned_ = false;
    alphabet_.clear();
    known_ = false;
}
