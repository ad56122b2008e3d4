#include "Memo.h"

#include <QPainter>

namespace {
// Where a one-line memo of the platform puts its first line, inside the frame.
constexpr int kTextMargin = 2;
} // namespace

Memo::Memo(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
}

void Memo::setPlainText(const QString& text) {
    if (text == text_)
        return;
    text_ = text;
    update(contentsRect());
}

void Memo::setColor(const QColor& color) {
    if (color == color_)
        return;
    color_ = color;
    update(contentsRect());
}

void Memo::paintEvent(QPaintEvent* event) {
    {
        QPainter painter(this);
        painter.fillRect(contentsRect(), color_);
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(contentsRect().adjusted(kTextMargin, kTextMargin - 1, -kTextMargin, 0),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text_);
    }
    QFrame::paintEvent(event);
}
