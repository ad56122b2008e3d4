#include "ErrorBox.h"

#include "UpDown.h"
#include "platform/CurrentWindowSystem.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

namespace {

ErrorBoxHandler& Handler() {
    static ErrorBoxHandler handler;
    return handler;
}

// A message box centred on the screen rather than on whichever window is active. It takes its
// final size only while being shown, so it is placed then, before it reaches the screen.
class CentredMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            // move() places the frame, so the frame is what gets centred.
            const QRect frame = frameGeometry();
            move(screen->availableGeometry().center() -
                 QPoint(frame.width() / 2, frame.height() / 2));
        }
    }
};

// A press in progress when the box comes would never see its release: the X server sends it to
// the window that was pressed, the box blocks that window, and Qt drops the event. A held arrow
// would then step on while the box is up and after it. So every press ends as the box comes, as
// if the button had been let go away from the control.
void EndPresses() {
    const QPointF away(-1, -1);
    for (QWidget* widget : QApplication::allWidgets()) {
        const auto* button = qobject_cast<QAbstractButton*>(widget);
        if (!qobject_cast<QAbstractSlider*>(widget) && !qobject_cast<UpDown*>(widget) &&
            !(button && button->isDown()))
            continue;
        QMouseEvent release(QEvent::MouseButtonRelease, away, widget->mapToGlobal(away),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &release);
    }
}

void ShowRealBox(const QString& message) {
    EndPresses();
    CentredMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), message,
                          QMessageBox::NoButton);
    // A button of its own text: the style puts an icon on the standard OK button.
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.setWindowModality(Qt::ApplicationModal);
    WindowSystem& system = CurrentWindowSystem();
    // The box has one size too; where the frame offers to maximize it, that is undone.
    system.KeepFixedFrame(box);
    // A box another client destroys is answered as if its OK had been pressed.
    const auto watch = system.WatchDestroy(box, [&box] { box.accept(); });
    box.exec();
}

} // namespace

void ShowErrorBox(const QString& message) {
    if (Handler())
        Handler()(message);
    else
        ShowRealBox(message);
}

ErrorBoxHandler SetErrorBoxHandler(ErrorBoxHandler handler) {
    return std::exchange(Handler(), std::move(handler));
}
