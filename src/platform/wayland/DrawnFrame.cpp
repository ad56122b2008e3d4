#include "DrawnFrame.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

DrawnFrame::DrawnFrame(QWidget& client) : client_(&client) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowTitle(client.windowTitle());
    setWindowIcon(client.windowIcon());
    client.setParent(this, Qt::Widget);
    client.move(kBorder, kBorder + kBarHeight);
    setFixedSize(client.width() + 2 * kBorder, client.height() + kBarHeight + 2 * kBorder);
    // The client paints every pixel of its own area, so only the bar and border are drawn here.
    // The caption in the window's own face, bold.
    QFont caption = client.font();
    caption.setBold(true);
    setFont(caption);
    client.show();
}

DrawnFrame::~DrawnFrame() {
    if (client_)
        client_->setParent(nullptr);
}

QRect DrawnFrame::CloseBox() const {
    const int side = kBarHeight - 4;
    return {width() - kBorder - 2 - side, kBorder + 2, side, side};
}

void DrawnFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colors = palette();
    painter.fillRect(rect(), colors.color(QPalette::Dark));
    const QRect bar(kBorder, kBorder, width() - 2 * kBorder, kBarHeight);
    painter.fillRect(bar, colors.color(QPalette::Window));
    painter.setPen(colors.color(QPalette::WindowText));
    const QRect box = CloseBox();
    painter.drawText(bar.adjusted(6, 0, -(bar.right() - box.left() + 4), 0),
                     Qt::AlignLeft | Qt::AlignVCenter, windowTitle());
    if (closePressed_)
        painter.fillRect(box, colors.color(QPalette::Midlight));
    QPen cross(colors.color(QPalette::WindowText), 2);
    painter.setPen(cross);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF mark = QRectF(box).adjusted(5, 5, -5, -5);
    painter.drawLine(mark.topLeft(), mark.bottomRight());
    painter.drawLine(mark.topRight(), mark.bottomLeft());
}

void DrawnFrame::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (CloseBox().contains(event->position().toPoint())) {
        closePressed_ = true;
        update(CloseBox());
        return;
    }
    // The compositor moves the window; the program only says where the drag began.
    if (windowHandle())
        windowHandle()->startSystemMove();
}

void DrawnFrame::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !closePressed_)
        return;
    closePressed_ = false;
    update(CloseBox());
    // As the close box of any frame: a release off the box takes the press back.
    if (CloseBox().contains(event->position().toPoint()))
        close();
}
