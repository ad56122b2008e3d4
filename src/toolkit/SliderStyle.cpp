#include "SliderStyle.h"

#include <QApplication>
#include <QProxyStyle>
#include <QScrollBar>

namespace {

constexpr int kThumbMinimum = 8;

class NarrowThumbStyle : public QProxyStyle {
public:
    NarrowThumbStyle() : QProxyStyle(QApplication::style()->name()) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_ScrollBarSliderMin)
            return kThumbMinimum;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

void UseNarrowThumb(QScrollBar* bar) {
    // One style for every bar, owned by the application so it outlives them.
    static NarrowThumbStyle* const style = [] {
        auto* s = new NarrowThumbStyle;
        s->setParent(qApp);
        return s;
    }();
    bar->setStyle(style);
}
