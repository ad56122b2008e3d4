// dnd-peer target | source TEXT: another Qt program on the same X server, for drag and drop.
// "target" shows a window "Drop target" at (10, 10), 150 x 100, that takes one drop, prints its
// text and its application/x-color ("text: ...", "color: #rrggbb") and ends. "source TEXT" shows
// a window "Drag source" there that drags TEXT when pressed, and ends a second after the drag.
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>

namespace {

class Target : public QWidget {
protected:
    void dragEnterEvent(QDragEnterEvent* event) override { event->acceptProposedAction(); }
    void dragMoveEvent(QDragMoveEvent* event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent* event) override {
        const QMimeData* data = event->mimeData();
        std::printf("text: %s\n", data->text().toUtf8().constData());
        if (data->hasColor())
            std::printf("color: %s\n",
                        qvariant_cast<QColor>(data->colorData()).name().toUtf8().constData());
        std::fflush(stdout);
        event->acceptProposedAction();
        QApplication::quit();
    }
};

class Source : public QWidget {
public:
    explicit Source(QString text) : text_(std::move(text)) {}

protected:
    void mousePressEvent(QMouseEvent*) override {
        auto* data = new QMimeData;
        data->setText(text_);
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction);
        // The drop's data is fetched from the source after the drag is over: stay a while.
        QTimer::singleShot(1000, qApp, &QApplication::quit);
    }

private:
    QString text_;
};

} // namespace

int main(int argc, char** argv) {
    const bool target = argc == 2 && std::strcmp(argv[1], "target") == 0;
    const bool source = argc == 3 && std::strcmp(argv[1], "source") == 0;
    if (!target && !source) {
        std::fprintf(stderr, "usage: dnd-peer target | source TEXT\n");
        return 2;
    }
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    QWidget* window =
        target ? static_cast<QWidget*>(new Target) : new Source(QString::fromUtf8(argv[2]));
    window->setWindowTitle(target ? QStringLiteral("Drop target") : QStringLiteral("Drag source"));
    window->setAcceptDrops(target);
    window->setGeometry(10, 10, 150, 100);
    window->show();
    const int code = application.exec();
    delete window;
    return code;
}
