#include "ErrorBox.h"

#include <QGuiApplication>
#include <QMessageBox>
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

void ShowRealBox(const QString& message) {
    CentredMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), message,
                          QMessageBox::NoButton);
    // A button of its own text: the style puts an icon on the standard OK button.
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.setWindowModality(Qt::ApplicationModal);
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
