#include "StatusLine.h"

#include <QAccessible>
#include <QEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>

StatusLine::StatusLine(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void StatusLine::SetText(const QString& text) {
    if (text == text_)
        return;
    text_ = text;
    // Measured when painted: a held key's steps that no paint shows cost no measurement.
    shownValid_ = false;
    // A tooltip is a string kept and an event to the line itself: no layout.
    setToolTip(text_);
    update();
    // The text is the line's name: a client that keeps names learns of the new one. Only while
    // a screen reader listens; otherwise this costs one check.
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

QString StatusLine::ShownText() const {
    if (!shownValid_) {
        // A pixel short of the edge: the last glyph's ink may reach past its advance, and the
        // style rounds the text's box.
        const int room = std::max(0, contentsRect().width() - 1);
        shown_ = fontMetrics().elidedText(text_, Qt::ElideRight, room);
        shownValid_ = true;
    }
    return shown_;
}

QSize StatusLine::sizeHint() const {
    return {minimumWidth(), fontMetrics().height()};
}

QSize StatusLine::minimumSizeHint() const {
    return sizeHint();
}

void StatusLine::paintEvent(QPaintEvent*) {
    // As a label draws its text: the style's way, on the left, in the middle of the height.
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, palette(),
                          isEnabled(), ShownText(), foregroundRole());
}

void StatusLine::resizeEvent(QResizeEvent*) {
    shownValid_ = false;
}

void StatusLine::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        shownValid_ = false;
    QWidget::changeEvent(event);
}
