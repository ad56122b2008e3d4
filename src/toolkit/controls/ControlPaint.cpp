#include "ControlPaint.h"

#include <QPainter>
#include <QWidget>

#include <cmath>

void FillFramed(QPainter* painter, const QRect& r, const QColor& frame, const QColor& inside) {
    painter->fillRect(r, frame);
    painter->fillRect(r.adjusted(1, 1, -1, -1), inside);
}

void FillFrame(QPainter* painter, const QRect& r, const QColor& color) {
    painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), color);
    painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), color);
    painter->fillRect(QRect(r.left(), r.top(), 1, r.height()), color);
    painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), color);
}

bool PaintsWholePixels(const QWidget& widget) {
    const qreal ratio = widget.devicePixelRatioF();
    return ratio == std::floor(ratio);
}

void MarkOpaque(QWidget& control) {
    if (PaintsWholePixels(control))
        control.setAttribute(Qt::WA_OpaquePaintEvent);
}
