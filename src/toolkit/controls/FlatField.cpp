#include "FlatField.h"

#include "ControlPaint.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleOption>

namespace {

// The field's panel as plain rectangles: Fusion's is a rounded, antialiased frame.
class FlatFieldStyle : public QProxyStyle {
public:
    FlatFieldStyle() : QProxyStyle(QApplication::style()->name()) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element != PE_PanelLineEdit) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const bool focus = option->state & State_HasFocus;
        FillFramed(painter, option->rect,
                   option->palette.color(focus ? QPalette::Highlight : QPalette::Mid),
                   option->palette.color(QPalette::Base));
    }
};

FlatFieldStyle* Style() {
    return SharedStyle<FlatFieldStyle>();
}

} // namespace

FlatField::FlatField(QWidget* parent) : QLineEdit(parent) {
    setStyle(Style());
}

bool FlatField::event(QEvent* event) {
    const bool handled = QLineEdit::event(event);
    // Panel and text fill the whole rectangle.
    if (event->type() == QEvent::Polish)
        MarkOpaque(*this);
    return handled;
}
