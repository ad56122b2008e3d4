#include "ControlStyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionSlider>

namespace {

// Below this the thumb would no longer read as a thumb; a bar that short keeps the style's own.
constexpr int kThumbMinimum = 4;

class ControlStyle : public QProxyStyle {
public:
    ControlStyle() : QProxyStyle(QApplication::style()->name()) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        switch (hint) {
        case SH_ScrollBar_LeftClickAbsolutePosition:
        case SH_ScrollBar_MiddleClickAbsolutePosition:
        // Its "Scroll here" would jump too.
        case SH_ScrollBar_ContextMenu:
            return 0;
        default:
            return QProxyStyle::styleHint(hint, option, widget, data);
        }
    }

    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget) const override {
        if (element == SE_CheckBoxClickRect)
            return option->rect;
        return QProxyStyle::subElementRect(element, option, widget);
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        const QRect base = QProxyStyle::subControlRect(control, option, part, widget);
        if (control != CC_ScrollBar ||
            !(part & (SC_ScrollBarSlider | SC_ScrollBarSubPage | SC_ScrollBarAddPage)))
            return base;
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (!bar)
            return base;
        const QRect groove =
            QProxyStyle::subControlRect(control, option, SC_ScrollBarGroove, widget);
        const QRect thumb = Thumb(*bar, groove);
        if (thumb.isNull())
            return base;
        const bool horizontal = bar->orientation == Qt::Horizontal;
        // The pages are what the groove leaves on either side of the thumb.
        if (part == SC_ScrollBarSlider)
            return thumb;
        const bool before =
            (part == SC_ScrollBarSubPage) != (horizontal && bar->direction == Qt::RightToLeft);
        if (horizontal)
            return before ? QRect(QPoint(groove.left(), groove.top()),
                                  QPoint(thumb.left() - 1, groove.bottom()))
                          : QRect(QPoint(thumb.right() + 1, groove.top()), groove.bottomRight());
        return before ? QRect(groove.topLeft(), QPoint(groove.right(), thumb.top() - 1))
                      : QRect(QPoint(groove.left(), thumb.bottom() + 1), groove.bottomRight());
    }

    // A text field's panel as plain rectangles: Fusion's is a rounded, antialiased frame.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element != PE_PanelLineEdit) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const QRect r = option->rect;
        painter->fillRect(r.adjusted(1, 1, -1, -1), option->palette.color(QPalette::Base));
        const bool focus = option->state & State_HasFocus;
        const QColor edge = option->palette.color(focus ? QPalette::Highlight : QPalette::Mid);
        painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), edge);
        painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), edge);
        painter->fillRect(QRect(r.left(), r.top(), 1, r.height()), edge);
        painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), edge);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (control != CC_ScrollBar)
            return;
        painter->save();
        // The style's thumb is a shade lighter than its trough; at a few pixels wide it needs
        // more contrast to show where the level is.
        const QRect thumb = subControlRect(control, option, SC_ScrollBarSlider, widget);
        if (option->state & State_Enabled) {
            painter->fillRect(thumb.adjusted(1, 1, -1, -1), option->palette.color(QPalette::Dark));
            painter->setPen(option->palette.color(QPalette::Shadow));
            painter->drawRect(thumb.adjusted(0, 0, -1, -1));
        }
        if (option->state & State_HasFocus) {
            painter->setPen(option->palette.color(QPalette::Highlight));
            painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }

private:
    // A thumb that leaves exactly one pixel of travel per step: every position has pixels of its
    // own, so dragging a pixel at a time passes every level, and the thumb's place reads as the
    // level. A null rectangle where the groove is too short for that.
    static QRect Thumb(const QStyleOptionSlider& bar, const QRect& groove) {
        const bool horizontal = bar.orientation == Qt::Horizontal;
        const int length = horizontal ? groove.width() : groove.height();
        const int steps = bar.maximum - bar.minimum;
        const int thumb = length - steps;
        if (steps <= 0 || thumb < kThumbMinimum)
            return {};
        const int offset = sliderPositionFromValue(bar.minimum, bar.maximum, bar.sliderPosition,
                                                   length - thumb, bar.upsideDown);
        const QRect along =
            horizontal ? QRect(groove.left() + offset, groove.top(), thumb, groove.height())
                       : QRect(groove.left(), groove.top() + offset, groove.width(), thumb);
        return visualRect(bar.direction, groove, along);
    }
};

ControlStyle* Style() {
    // One style for every control that uses it, owned by the application so it outlives them.
    static ControlStyle* const style = [] {
        auto* s = new ControlStyle;
        s->setParent(qApp);
        return s;
    }();
    return style;
}

// Hands a press of the middle button to the scroll bar as one of the left, which Qt's scroll bar
// would otherwise ignore or take as a jump to the pointer.
class MiddleAsLeft : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            break;
        default:
            return false;
        }
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        const Qt::MouseButtons held = mouse->buttons() | mouse->button();
        // With the left button also down the bar sees both and ignores the second, as it should.
        if (!(held & Qt::MiddleButton) || (held & Qt::LeftButton))
            return false;
        const auto asLeft = [](Qt::MouseButtons buttons) {
            return buttons & Qt::MiddleButton ? (buttons & ~Qt::MiddleButton) | Qt::LeftButton
                                              : buttons;
        };
        const Qt::MouseButton button =
            mouse->button() == Qt::MiddleButton ? Qt::LeftButton : mouse->button();
        QMouseEvent left(mouse->type(), mouse->position(), mouse->scenePosition(),
                         mouse->globalPosition(), button, asLeft(mouse->buttons()),
                         mouse->modifiers(), mouse->pointingDevice());
        QCoreApplication::sendEvent(watched, &left);
        event->setAccepted(left.isAccepted());
        return true;
    }
};

} // namespace

void UseLevelScrollBar(QScrollBar* bar) {
    bar->setStyle(Style());
    bar->installEventFilter(new MiddleAsLeft(bar));
}

void UseFlatField(QLineEdit* field) {
    field->setStyle(Style());
}

void UseWholeCheckBox(QCheckBox* box) {
    box->setStyle(Style());
}
