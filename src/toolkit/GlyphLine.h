// A line of text as the face's glyphs at their places, taken straight from its character map and
// advances (kerning included) with no shaping: for the short words and levels a change of color
// redraws, which the full text layout would shape anew on every paint.
#pragma once

#include <QGlyphRun>
#include <QRawFont>
#include <QString>

#include <optional>

// Sets run to text in face, its first glyph's origin at (0, 0) on the baseline, and gives the
// line's advance. Nothing, leaving run as it was, where the text needs the full layout: an empty
// text, more than one line, a character the face lacks, a character outside the basic plane.
std::optional<qreal> GlyphLine(const QRawFont& face, const QString& text, QGlyphRun& run);
