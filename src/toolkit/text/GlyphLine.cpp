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

qreal GlyphLine::PairAdvance(QChar first, QChar second) {
    const quint32 key = (quint32(first.unicode()) << 16) | second.unicode();
    if (const auto known = pairs_.constFind(key); known != pairs_.cend())
        return *known;
    QTextLayout layout(QString(first) + second, font_);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    qreal advance = 0;
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() == 1 && runs.front().positions().size() == 2)
        advance = runs.front().positions()[1].x() - runs.front().positions()[0].x();
    else
        advance =
            face_.advancesForGlyphIndexes(face_.glyphIndexesForString(QString(first))).value(0).x();
    pairs_.insert(key, advance);
    return advance;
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
