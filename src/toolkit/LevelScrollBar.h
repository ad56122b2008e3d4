// The scroll bar of a level. A change of its value repaints only where the thumb was and where it
// is, not the whole bar: on every move of a pick two or three bars change, and the pixels sent to
// the X server are a large part of what a move costs.
#pragma once

#include <QRect>
#include <QScrollBar>

class LevelScrollBar : public QScrollBar {
    Q_OBJECT

public:
    explicit LevelScrollBar(QWidget* parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Where the thumb was drawn for the value before this one.
    QRect thumb_;
};
