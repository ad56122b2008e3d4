#include "UpDown.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QStyleOption>
#include <QStylePainter>

#include <algorithm>

namespace {

// Held arrows repeat like the platform's: a pause, then a steady rate.
constexpr int kFirstRepeatMs = 400;
constexpr int kRepeatMs = 60;

qint16 Clamp16(int value) {
    return static_cast<qint16>(std::clamp(value, -32768, 32767));
}

} // namespace

UpDown::UpDown(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void UpDown::setPosition(int position) {
    const qint16 p = std::clamp(Clamp16(position), minimum_, maximum_);
    if (p == position_)
        return;
    position_ = p;
}

void UpDown::setMinimum(int minimum) {
    minimum_ = Clamp16(minimum);
    maximum_ = std::max(maximum_, minimum_);
    position_ = std::clamp(position_, minimum_, maximum_);
}

void UpDown::setMaximum(int maximum) {
    maximum_ = Clamp16(maximum);
    minimum_ = std::min(minimum_, maximum_);
    position_ = std::clamp(position_, minimum_, maximum_);
}

QRect UpDown::ArrowRect(Arrow arrow) const {
    const int upperHeight = height() / 2 + height() % 2;
    if (arrow == Arrow::Up)
        return {0, 0, width(), upperHeight};
    return {0, upperHeight, width(), height() - upperHeight};
}

UpDown::Arrow UpDown::ArrowAt(const QPoint& point) const {
    if (ArrowRect(Arrow::Up).contains(point))
        return Arrow::Up;
    if (ArrowRect(Arrow::Down).contains(point))
        return Arrow::Down;
    return Arrow::None;
}

void UpDown::PressOnce(bool up) {
    if (isEnabled())
        Step(up);
}

void UpDown::Step(bool up) {
    const int next = position_ + (up ? 1 : -1);
    if (next < minimum_ || next > maximum_)
        return;
    position_ = static_cast<qint16>(next);
    emit clicked();
}

void UpDown::Release() {
    repeat_.stop();
    pressed_ = Arrow::None;
    update();
}

void UpDown::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        event->ignore();
        return;
    }
    pressed_ = ArrowAt(event->position().toPoint());
    if (pressed_ == Arrow::None)
        return;
    update();
    repeat_.start(kFirstRepeatMs, this);
    Step(pressed_ == Arrow::Up);
}

void UpDown::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        Release();
}

void UpDown::timerEvent(QTimerEvent* event) {
    if (event->timerId() != repeat_.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    // Repeat only while the pointer is still on the arrow it pressed.
    if (pressed_ == Arrow::None || !ArrowRect(pressed_).contains(mapFromGlobal(QCursor::pos()))) {
        return;
    }
    repeat_.start(kRepeatMs, this);
    Step(pressed_ == Arrow::Up);
}

void UpDown::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        Release();
    QWidget::changeEvent(event);
}

void UpDown::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    for (const Arrow arrow : {Arrow::Up, Arrow::Down}) {
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = ArrowRect(arrow);
        button.state |= pressed_ == arrow ? QStyle::State_Sunken : QStyle::State_Raised;
        painter.drawPrimitive(QStyle::PE_PanelButtonBevel, button);

        QStyleOption indicator;
        indicator.initFrom(this);
        indicator.rect = button.rect.adjusted(2, 2, -2, -2);
        painter.drawPrimitive(arrow == Arrow::Up ? QStyle::PE_IndicatorArrowUp
                                                 : QStyle::PE_IndicatorArrowDown,
                              indicator);
    }
}
