#include "GlyphLine.h"

#include <QList>
#include <QPointF>

std::optional<qreal> GlyphLine::Set(const QFont& font, const QString& text) {
    if (known_ && text == text_)
        return width_;
    if (!face_.isValid())
        face_ = QRawFont::fromFont(font);
    known_ = true;
    text_ = text;
    width_.reset();
    if (!face_.isValid() || text.isEmpty() || text.contains(QLatin1Char('\n')))
        return width_;
    const QList<quint32> indexes = face_.glyphIndexesForString(text);
    if (indexes.size() != text.size() || indexes.contains(0u))
        return width_;
    const QList<QPointF> advances =
        face_.advancesForGlyphIndexes(indexes, QRawFont::KernedAdvances);
    QList<QPointF> positions;
    positions.reserve(indexes.size());
    QPointF pen;
    for (const QPointF& advance : advances) {
        positions.append(pen);
        pen += advance;
    }
    run_.setRawFont(face_);
    run_.setGlyphIndexes(indexes);
    run_.setPositions(positions);
    width_ = pen.x();
    return width_;
}

void GlyphLine::Forget() {
    face_ = QRawFont();
    known_ = false;
}
