// The scroll bar of a level, 0 to 31, and all that makes it one:
// - every position has one pixel of thumb travel of its own, so a drag a pixel at a time passes
//   every level, and the thumb's place reads as the level;
// - a click in the trough with any button steps by one and never jumps to the pointer, and it
//   offers no "Scroll here" menu;
// - a frame in the highlight color shows that it has the keyboard focus;
// - it is drawn in plain rectangles, all but the thumb and the focus frame the same at every
//   level, so a change of value repaints only where the thumb was and where it is: on every move
//   of a pick two or three bars change, and the pixels sent to the X server are a large part of
//   what a move costs.
// Bars the plain drawing does not cover (vertical, right to left, too short a groove) are drawn
// by the application's style with the thumb and the focus frame on top, and repaint whole.
#pragma once

#include <QRect>
#include <QScrollBar>

class QStyleOptionSlider;

class LevelScrollBar : public QScrollBar {
    Q_OBJECT

public:
    explicit LevelScrollBar(QWidget* parent = nullptr);

    // Whether the bar is drawn so that its value changes no pixel but the thumb's.
    bool DrawsThumbAlone() const;

protected:
    bool event(QEvent* event) override;
    void sliderChange(SliderChange change) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Where the thumb was drawn for the value before this one.
    QRect thumb_;
};
