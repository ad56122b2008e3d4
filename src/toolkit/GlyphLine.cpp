#include "GlyphLine.h"

#include <QList>
#include <QPointF>

std::optional<qreal> GlyphLine(const QRawFont& face, const QString& text, QGlyphRun& run) {
    if (!face.isValid() || text.isEmpty() || text.contains(QLatin1Char('\n')))
        return std::nullopt;
    const QList<quint32> indexes = face.glyphIndexesForString(text);
    if (indexes.size() != text.size() || indexes.contains(0u))
        return std::nullopt;
    const QList<QPointF> advances = face.advancesForGlyphIndexes(indexes, QRawFont::KernedAdvances);
    QList<QPointF> positions;
    positions.reserve(indexes.size());
    QPointF pen;
    for (const QPointF& advance : advances) {
        positions.append(pen);
        pen += advance;
    }
    run.setRawFont(face);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    return pen.x();
}
