#include "FieldGlyphs.h"

#include "GlyphLine.h"
#include "TextInView.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHash>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

class FieldPainter : public QObject {
public:
    explicit FieldPainter(QLineEdit* field) : QObject(field), field_(field) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == field_ && event->type() == QEvent::FontChange) {
            line_.Forget();
            heights_.clear();
        }
        if (watched != field_ || event->type() != QEvent::Paint)
            return false;
        return Paint();
    }

private:
    bool Quiet() const {
        const QLineEdit& f = *field_;
        return !f.hasFocus() && !f.hasSelectedText() && f.echoMode() == QLineEdit::Normal &&
               f.hasFrame() && f.layoutDirection() == Qt::LeftToRight &&
               f.alignment() == (Qt::AlignLeft | Qt::AlignVCenter) &&
               f.font().letterSpacing() == 0 && f.font().wordSpacing() == 0;
    }

    // The field as QLineEdit paints it without the focus: the style's panel, then the text line
    // at the left of the contents, centred in height, clipped to the contents.
    bool Paint() {
        if (!Quiet())
            return false;
        const QString text = field_->text();
        const std::optional<qreal> width = line_.Set(field_->font(), text);
        if (!width)
            return false;
        const int height = LineHeight(text);
        QStyleOptionFrame panel;
        panel.initFrom(field_);
        panel.lineWidth =
            field_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, field_);
        panel.midLineWidth = 0;
        panel.state |= QStyle::State_Sunken;
        if (field_->isReadOnly())
            panel.state |= QStyle::State_ReadOnly;
        const QRect contents = field_->style()
                                   ->subElementRect(QStyle::SE_LineEditContents, &panel, field_)
                                   .marginsRemoved(field_->textMargins());
        const QRect line(contents.x() + kLineEditMargin,
                         contents.y() + (contents.height() - height + 1) / 2,
                         contents.width() - 2 * kLineEditMargin, height);
        // A text wider than its line scrolls with the cursor; that is the field's own business.
        if (static_cast<int>(std::lround(*width)) + 1 > line.width())
            return false;
        QPainter painter(field_);
        field_->style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, field_);
        painter.setClipRect(contents);
        painter.setPen(field_->palette().color(QPalette::Text));
        painter.drawGlyphRun(QPointF(line.left(), line.top() + line_.Ascent()), line_.Run());
        return true;
    }

    // The height QLineEdit centres the text by. It measures the text's bounding box on every
    // paint; the field shows few texts, so each is measured once.
    int LineHeight(const QString& text) {
        constexpr qsizetype kMostKept = 256;
        if (const auto kept = heights_.constFind(text); kept != heights_.cend())
            return *kept;
        if (heights_.size() == kMostKept)
            heights_.clear();
        const QFontMetrics metrics = field_->fontMetrics();
        return heights_[text] = std::max(metrics.boundingRect(text).height(), metrics.height());
    }

    QLineEdit* field_;
    QHash<QString, int> heights_;
    GlyphLine line_;
};

} // namespace

void DrawFieldFromGlyphs(QLineEdit* field) {
    field->installEventFilter(new FieldPainter(field));
}
