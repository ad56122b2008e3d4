#include "ControlStyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace {

// Below this the thumb would no longer read as a thumb; a bar that short keeps the style's own.
constexpr int kThumbMinimum = 4;

// A rectangle in one color with a one-pixel frame in another, in two fills: a fill costs about
// the same whatever its size, and far less than a pen.
void FillFramed(QPainter* painter, const QRect& r, const QColor& frame, const QColor& inside) {
    painter->fillRect(r, frame);
    painter->fillRect(r.adjusted(1, 1, -1, -1), inside);
}

// A one-pixel frame just inside the rectangle, as four fills: cheaper than a pen.
void FillFrame(QPainter* painter, const QRect& r, const QColor& color) {
    painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), color);
    painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), color);
    painter->fillRect(QRect(r.left(), r.top(), 1, r.height()), color);
    painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), color);
}

class ControlStyle : public QProxyStyle {
public:
    ControlStyle() : QProxyStyle(QApplication::style()->name()) {}

    // Fusion's polish marks every widget as painting only part of itself; the bars and fields
    // drawn here paint every pixel of their rectangles, so nothing needs painting under them.
    // Under a fractional scale their edges fall between device pixels, which the window then
    // paints as before.
    void polish(QWidget* widget) override {
        QProxyStyle::polish(widget);
        if ((qobject_cast<QScrollBar*>(widget) || qobject_cast<QLineEdit*>(widget)) &&
            PaintsWholePixels(*widget))
            widget->setAttribute(Qt::WA_OpaquePaintEvent);
    }
    using QProxyStyle::polish;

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
        const bool focus = option->state & State_HasFocus;
        FillFramed(painter, option->rect,
                   option->palette.color(focus ? QPalette::Highlight : QPalette::Mid),
                   option->palette.color(QPalette::Base));
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || !bar) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        if (DrawsPlain(*bar, widget))
            DrawLevelBar(*bar, painter, widget);
        else
            DrawOnStyle(*bar, painter, widget);
    }

    bool DrawsPlain(const QStyleOptionSlider& bar, const QWidget* widget) const {
        return bar.orientation == Qt::Horizontal && bar.direction == Qt::LeftToRight &&
               !Thumb(bar, subControlRect(CC_ScrollBar, &bar, SC_ScrollBarGroove, widget)).isNull();
    }

private:
    // The bar in plain rectangles, every pixel of it, in the style's colors and places: Fusion's
    // gradients and antialiased arrows were most of what a change of level cost to draw. All but
    // the thumb and the focus frame is the same at every level, so it is drawn once for each look
    // and copied after, where a pixel of the picture is a pixel of the screen.
    void DrawLevelBar(const QStyleOptionSlider& bar, QPainter* painter,
                      const QWidget* widget) const {
        if (painter->device()->devicePixelRatio() == 1.0)
            painter->drawPixmap(bar.rect.topLeft(), BarFace(bar, widget));
        else
            DrawBarFace(bar, painter, widget);
        DrawThumbAndFocus(bar, painter, widget);
    }

    static bool Pressed(const QStyleOptionSlider& bar, SubControl which) {
        return (bar.activeSubControls & which) && (bar.state & State_Sunken);
    }

    const QPixmap& BarFace(const QStyleOptionSlider& bar, const QWidget* widget) const {
        const FaceKey key{bar.rect.size(),
                          bar.palette.cacheKey(),
                          bar.palette.currentColorGroup(),
                          bool(bar.state & State_Enabled),
                          Pressed(bar, SC_ScrollBarSubLine),
                          Pressed(bar, SC_ScrollBarAddLine)};
        for (const auto& [seen, face] : faces_)
            if (seen == key)
                return face;
        // A handful of looks in all; a new palette or size starts the collection afresh.
        constexpr std::size_t kMostFaces = 16;
        if (faces_.size() == kMostFaces)
            faces_.clear();
        QStyleOptionSlider atOrigin = bar;
        atOrigin.rect.moveTo(0, 0);
        QPixmap face(bar.rect.size());
        {
            QPainter facePainter(&face);
            DrawBarFace(atOrigin, &facePainter, widget);
        }
        faces_.emplace_back(key, std::move(face));
        return faces_.back().second;
    }

    void DrawBarFace(const QStyleOptionSlider& bar, QPainter* painter,
                     const QWidget* widget) const {
        const QPalette& palette = bar.palette;
        const auto part = [&](SubControl sub) {
            return subControlRect(CC_ScrollBar, &bar, sub, widget);
        };
        const QRect sub = part(SC_ScrollBarSubLine);
        const QRect add = part(SC_ScrollBarAddLine);
        const bool enabled = bar.state & State_Enabled;
        const QColor face = palette.color(QPalette::Button).lighter(104);
        const QColor down = palette.color(QPalette::Midlight);
        const QColor line = palette.color(QPalette::Mid);
        painter->fillRect(bar.rect, palette.color(QPalette::Window).darker(104));
        painter->fillRect(sub, Pressed(bar, SC_ScrollBarSubLine) ? down : face);
        painter->fillRect(add, Pressed(bar, SC_ScrollBarAddLine) ? down : face);
        painter->fillRect(QRect(bar.rect.left(), bar.rect.top(), bar.rect.width(), 1), line);
        painter->fillRect(QRect(sub.right(), sub.top(), 1, sub.height()), line);
        painter->fillRect(QRect(add.left(), add.top(), 1, add.height()), line);
        // Each arrow a triangle of whole-pixel columns, its base three pixels from its tip and
        // its tip nine pixels out from the button's inner edge.
        const QColor ink = enabled ? palette.color(QPalette::Shadow).darker(130) : line;
        constexpr int kArrowHalf = 3;
        constexpr int kTipOut = 9;
        const int middle = bar.rect.center().y();
        for (int i = 0; i <= kArrowHalf; ++i) {
            const int height = 2 * i + 1;
            painter->fillRect(QRect(sub.right() - kTipOut + i, middle - i, 1, height), ink);
            painter->fillRect(QRect(add.left() + kTipOut - 1 - i, middle - i, 1, height), ink);
        }
    }

    // Bars the plain drawing does not cover: the style's own, with the thumb and focus on top.
    void DrawOnStyle(const QStyleOptionSlider& bar, QPainter* painter,
                     const QWidget* widget) const {
        QProxyStyle::drawComplexControl(CC_ScrollBar, &bar, painter, widget);
        DrawThumbAndFocus(bar, painter, widget);
    }

    void DrawThumbAndFocus(const QStyleOptionSlider& bar, QPainter* painter,
                           const QWidget* widget) const {
        // The style's thumb is a shade lighter than its trough; at a few pixels wide it needs
        // more contrast to show where the level is.
        if (bar.state & State_Enabled) {
            const QRect thumb = subControlRect(CC_ScrollBar, &bar, SC_ScrollBarSlider, widget);
            FillFramed(painter, thumb, bar.palette.color(QPalette::Shadow),
                       bar.palette.color(QPalette::Dark));
        }
        if (bar.state & State_HasFocus)
            FillFrame(painter, bar.rect, bar.palette.color(QPalette::Highlight));
    }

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

    struct FaceKey {
        QSize size;
        qint64 palette;
        QPalette::ColorGroup group;
        bool enabled, subDown, addDown;
        bool operator==(const FaceKey&) const = default;
    };
    mutable std::vector<std::pair<FaceKey, QPixmap>> faces_;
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

bool PaintsWholePixels(const QWidget& widget) {
    const qreal ratio = widget.devicePixelRatioF();
    return ratio == std::floor(ratio);
}

void UseLevelScrollBar(QScrollBar* bar) {
    bar->setStyle(Style());
    bar->installEventFilter(new MiddleAsLeft(bar));
}

bool DrawsThumbAlone(const QStyleOptionSlider& bar, const QWidget* widget) {
    return widget->style() == Style() && Style()->DrawsPlain(bar, widget);
}

void UseFlatField(QLineEdit* field) {
    field->setStyle(Style());
}

void UseWholeCheckBox(QCheckBox* box) {
    box->setStyle(Style());
}
