#include "FixedState.h"

#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

class PlainState : public QObject {
public:
    PlainState(QWidget& widget, QWindow& window, bool reshowMinimized)
        : QObject(&window), widget_(widget), reshowMinimized_(reshowMinimized) {
        connect(&window, &QWindow::windowStateChanged, this, &PlainState::Undo);
    }

private:
    void Undo(Qt::WindowState state) {
        QWindow* window = widget_.windowHandle();
        if (state == Qt::WindowNoState || !window)
            return;
        if (state == Qt::WindowMinimized) {
            if (!reshowMinimized_)
                return;
            // A minimized surface cannot be brought back by its client, and a compositor
            // without a task bar offers no way back: the window is shown anew instead.
            QTimer::singleShot(0, &widget_, [this] {
                widget_.hide();
                widget_.setWindowState(Qt::WindowNoState);
                widget_.show();
            });
            return;
        }
        // Undone before the compositor has answered, so it never asks for another size.
        window->setWindowStates(Qt::WindowNoState);
        widget_.setWindowState(Qt::WindowNoState);
    }

    QWidget& widget_;
    bool reshowMinimized_;
};

} // namespace

void KeepPlainState(QWidget& window, bool reshowMinimized) {
    window.winId();
    if (QWindow* handle = window.windowHandle())
        new PlainState(window, *handle, reshowMinimized);
}
