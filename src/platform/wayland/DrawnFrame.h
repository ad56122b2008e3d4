// A frame drawn by the program itself, for Wayland. There Qt 6.4 draws every window's frame
// itself, and its frame always has minimize and maximize buttons, centres the caption over the
// whole bar and clips it at those buttons: on a window 178 pixels wide "QXV Korvena" shows as
// "QXV Korv", and maximize asks the compositor for a size the window refuses. This frame has a
// caption, the whole of it, a close box and a thin border, and moves the window when its bar
// is dragged; nothing else.
#pragma once

#include <QWidget>

#include <QPointer>

class DrawnFrame : public QWidget {
public:
    static constexpr int kBorder = 1;
    static constexpr int kBarHeight = 22;

    // Puts `client`, a window, inside the frame, which is then the window to show.
    explicit DrawnFrame(QWidget& client);
    // The client is not the frame's to delete: it goes back to being a window of its own.
    ~DrawnFrame() override;

    QRect CloseBox() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointer<QWidget> client_;
    bool closePressed_ = false;
};
