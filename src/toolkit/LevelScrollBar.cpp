#include "LevelScrollBar.h"

#include "ControlStyle.h"

#include <QStyle>
#include <QStyleOptionSlider>

LevelScrollBar::LevelScrollBar(QWidget* parent) : QScrollBar(parent) {}

void LevelScrollBar::sliderChange(SliderChange change) {
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect before = thumb_;
    thumb_ =
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    // Only where every pixel but the thumb's is the same at every value; elsewhere the style may
    // draw the groove by where the thumb is.
    if (change == SliderValueChange && DrawsThumbAlone(option, this) && before.isValid() &&
        thumb_.isValid()) {
        update(before.united(thumb_));
        return;
    }
    QScrollBar::sliderChange(change);
}

void LevelScrollBar::resizeEvent(QResizeEvent* event) {
    // The thumb drawn before is elsewhere now; the whole bar is repainted anyway.
    thumb_ = QRect();
    QScrollBar::resizeEvent(event);
}
