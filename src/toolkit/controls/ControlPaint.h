// What the controls drawn here share: plain rectangles, which cost far less to fill than a pen or
// a gradient costs to draw, and the test of whether a control that fills its rectangle covers
// every device pixel beneath it.
#pragma once

#include <QCoreApplication>

class QColor;
class QPainter;
class QRect;
class QWidget;

// A rectangle in one color with a one-pixel frame in another, in two fills: a fill costs about
// the same whatever its size, and far less than a pen.
void FillFramed(QPainter* painter, const QRect& r, const QColor& frame, const QColor& inside);

// A one-pixel frame just inside the rectangle, as four fills.
void FillFrame(QPainter* painter, const QRect& r, const QColor& color);

// Whether the widget's rectangle falls on whole device pixels, so that a widget that fills it
// paints every pixel beneath it. Under a fractional scale its edges fall between device pixels.
bool PaintsWholePixels(const QWidget& widget);

// Marks a control that paints every pixel of its rectangle, so that nothing is painted beneath
// it first, where its rectangle lies on whole device pixels. Called after the style's polish:
// Fusion's polish clears the mark on buttons, combo boxes, progress bars, scroll bars, sliders,
// spin boxes and splitter handles.
void MarkOpaque(QWidget& control);

// One instance of a style for every control that uses it, owned by the application so that it
// outlives them.
template <class Style> Style* SharedStyle() {
    static Style* const style = [] {
        auto* s = new Style;
        s->setParent(QCoreApplication::instance());
        return s;
    }();
    return style;
}
