#include "LevelScrollBar.h"

#include "ControlPaint.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleOptionSlider>

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Below this the thumb would no longer read as a thumb; a bar that short keeps the style's own.
constexpr int kThumbMinimum = 4;

// The bar's geometry and looks over the application's style, which draws everything else.
class LevelBarStyle : public QProxyStyle {
public:
    LevelBarStyle() : QProxyStyle(QApplication::style()->name()) {}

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

    // A thumb that leaves exactly one pixel of travel per step. A null rectangle where the
    // groove is too short for that.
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

LevelBarStyle* Style() {
    return SharedStyle<LevelBarStyle>();
}

// A press of the middle button as one of the left, which Qt's scroll bar would otherwise ignore
// or take as a jump to the pointer; nothing where the event is not the middle button's alone.
std::unique_ptr<QMouseEvent> MiddleAsLeft(const QEvent& event) {
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        break;
    default:
        return nullptr;
    }
    const auto& mouse = static_cast<const QMouseEvent&>(event);
    const Qt::MouseButtons held = mouse.buttons() | mouse.button();
    // With the left button also down the bar sees both and ignores the second, as it should.
    if (!(held & Qt::MiddleButton) || (held & Qt::LeftButton))
        return nullptr;
    const auto asLeft = [](Qt::MouseButtons buttons) {
        return buttons & Qt::MiddleButton ? (buttons & ~Qt::MiddleButton) | Qt::LeftButton
                                          : buttons;
    };
    const Qt::MouseButton button =
        mouse.button() == Qt::MiddleButton ? Qt::LeftButton : mouse.button();
    return std::make_unique<QMouseEvent>(mouse.type(), mouse.position(), mouse.scenePosition(),
                                         mouse.globalPosition(), button, asLeft(mouse.buttons()),
                                         mouse.modifiers(), mouse.pointingDevice());
}

} // namespace

LevelScrollBar::LevelScrollBar(QWidget* parent) : QScrollBar(parent) {
    setStyle(Style());
}

bool LevelScrollBar::DrawsThumbAlone() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style() == Style() && Style()->DrawsPlain(option, this);
}

bool LevelScrollBar::event(QEvent* event) {
    if (const std::unique_ptr<QMouseEvent> left = MiddleAsLeft(*event)) {
        const bool handled = QScrollBar::event(left.get());
        event->setAccepted(left->isAccepted());
        return handled;
    }
    const bool handled = QScrollBar::event(event);
    // The bar paints every pixel of its rectangle.
    if (event->type() == QEvent::Polish)
        MarkOpaque(*this);
    return handled;
}

void LevelScrollBar::sliderChange(SliderChange change) {
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect before = thumb_;
    thumb_ =
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    // Only where every pixel but the thumb's is the same at every value; elsewhere the style may
    // draw the groove by where the thumb is.
    if (change == SliderValueChange && style() == Style() && Style()->DrawsPlain(option, this) &&
        before.isValid() && thumb_.isValid()) {
        update(before.united(thumb_));
        return;
    }
    QScrollBar::sliderChange(change);
}

void LevelScrollBar::resizeEvent(QResizeEvent* event) {
    // The thumb drawn before is elsewhere now; the whole bar is repainted anyway.
    thumb_ = QRect();
    QScrollBar::resizeEvent(event);
}
