// pointer-floor: the least a Qt 6 Widgets program does to show a new color on every pointer
// move, for the pointer benchmark's baseline: a window of Korvena's size and caption, set up as
// Korvena sets up Qt, whose only work on a move is to fill the swatch's rectangle with a color
// taken from the pointer's place. What a move costs it, every Qt Widgets program pays: the X
// event, the two threads that pass it on, the repaint machinery and the flush to the server.
#include "toolkit/startup/Startup.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace {

class FloorWindow : public QWidget {
public:
    FloorWindow() {
        setWindowTitle(QStringLiteral("QXV Korvena"));
        setFixedSize(178, 401);
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void mouseMoveEvent(QMouseEvent* event) override {
        const QPoint at = event->position().toPoint();
        color_ = QColor((at.x() * 7) & 0xff, (at.y() * 3) & 0xff, (at.x() + at.y()) & 0xff);
        update(kSwatch);
    }

    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::black);
        painter.fillRect(kSwatch & event->rect(), color_);
    }

private:
    static constexpr QRect kSwatch{8, 8, 65, 25};
    QColor color_ = Qt::white;
};

} // namespace

int main(int argc, char** argv) {
    SetPlatformDefaults();
    QApplication application(argc, argv);
    FloorWindow window;
    window.show();
    return application.exec();
}
