// A window kept on the screen's work area as it is shown and framed, reckoned in the X server's
// own pixels: the frame's size arrives as _NET_FRAME_EXTENTS only after the window is mapped and
// reparented (Qt tells widgets nothing then), and under a fractional or even scale Qt's logical
// positions cannot name every device pixel, so its move would miss the area by one.
#pragma once

#include "platform/WindowSystem.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The top-left corner for a frame of `frame`'s size wanted at `frame`'s top-left in `area`.
QPoint FitInArea(const QRect& frame, const QRect& area);

class ScreenFit : public QObject, public WindowSystem::Watch {
public:
    explicit ScreenFit(QWidget& window);
    ~ScreenFit() override;
    ScreenFit(const ScreenFit&) = delete;
    ScreenFit& operator=(const ScreenFit&) = delete;

    void Fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    // Where the frame's top-left was placed, in device pixels.
    QPoint wanted_;
    QSize fittedSize_;
};
