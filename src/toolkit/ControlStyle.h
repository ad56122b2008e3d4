// The application's style, adjusted where the platform's controls behave otherwise than Qt's.
#pragma once

class QCheckBox;
class QLineEdit;
class QScrollBar;
class QStyleOptionSlider;
class QWidget;

// A scroll bar whose every position has a pixel of thumb travel of its own, so that a drag passes
// every level; a click in the trough with any button steps by one, never jumps to the pointer;
// a frame in the highlight color shows that it has the keyboard focus.
void UseLevelScrollBar(QScrollBar* bar);

// Whether the widget's rectangle falls on whole device pixels, so that a widget that fills it
// paints every pixel beneath it.
bool PaintsWholePixels(const QWidget& widget);

// Whether the bar is drawn so that its value changes no pixel but the thumb's.
bool DrawsThumbAlone(const QStyleOptionSlider& bar, const QWidget* widget);

// A text field framed by plain rectangles, cheap to repaint on every change of level: a frame in
// the mid color, in the highlight color while it has the focus.
void UseFlatField(QLineEdit* field);

// A check box that takes a click anywhere in its rectangle, not only on its box and caption.
void UseWholeCheckBox(QCheckBox* box);
