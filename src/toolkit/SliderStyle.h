// A scroll bar 65 pixels wide with 32 positions: the style's usual minimum thumb, about 26
// pixels, would leave the thumb a dozen pixels of travel and the level hard to see. This keeps
// the look of the application's style with a thumb of the platform's size.
#pragma once

class QScrollBar;

void UseNarrowThumb(QScrollBar* bar);
