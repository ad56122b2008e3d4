#include "ChannelField.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>
#include <optional>

ChannelField::ChannelField(QWidget* parent) : FlatField(parent) {}

void ChannelField::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        line_.Forget();
        heights_.clear();
    }
    FlatField::changeEvent(event);
}

void ChannelField::paintEvent(QPaintEvent* event) {
    if (!PaintFromGlyphs())
        FlatField::paintEvent(event);
}

bool ChannelField::Quiet() const {
    return !hasFocus() && !hasSelectedText() && echoMode() == QLineEdit::Normal && hasFrame() &&
           layoutDirection() == Qt::LeftToRight &&
           alignment() == (Qt::AlignLeft | Qt::AlignVCenter) && font().letterSpacing() == 0 &&
           font().wordSpacing() == 0;
}

// The field as QLineEdit paints it without the focus: the style's panel, then the text line at
// the left of the contents, centred in height, clipped to the contents.
bool ChannelField::PaintFromGlyphs() {
    if (!Quiet())
        return false;
    const QString shown = text();
    const std::optional<qreal> width = line_.Set(font(), shown);
    if (!width)
        return false;
    const int height = LineHeight(shown);
    QStyleOptionFrame panel;
    panel.initFrom(this);
    panel.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, this);
    panel.midLineWidth = 0;
    panel.state |= QStyle::State_Sunken;
    if (isReadOnly())
        panel.state |= QStyle::State_ReadOnly;
    const QRect contents = style()
                               ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                               .marginsRemoved(textMargins());
    const QRect line(contents.x() + kTextMargin,
                     contents.y() + (contents.height() - height + 1) / 2,
                     contents.width() - 2 * kTextMargin, height);
    // A text wider than its line scrolls with the cursor; that is QLineEdit's own business.
    if (static_cast<int>(std::lround(*width)) + 1 > line.width())
        return false;
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    painter.setClipRect(contents);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawGlyphRun(QPointF(line.left(), line.top() + line_.Ascent()), line_.Run());
    return true;
}

// The height QLineEdit centres the text by. It measures the text's bounding box on every paint;
// the field shows few texts, so each is measured once.
int ChannelField::LineHeight(const QString& text) {
    constexpr qsizetype kMostKept = 256;
    if (const auto kept = heights_.constFind(text); kept != heights_.cend())
        return *kept;
    if (heights_.size() == kMostKept)
        heights_.clear();
    const QFontMetrics metrics = fontMetrics();
    return heights_[text] = std::max(metrics.boundingRect(text).height(), metrics.height());
}
