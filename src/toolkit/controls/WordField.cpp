#include "WordField.h"

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionFrame>

#include <cmath>

namespace {

// What is kept of QLineEdit's margin on the left, so the first glyph does not touch the frame.
constexpr int kLeftGap = 1;
// Tighter than this and the characters would touch.
constexpr int kMostTightening = 2;

} // namespace

WordField::WordField(QWidget* parent) : FlatField(parent) {
    setTextMargins(kLeftGap - kTextMargin, 0, -kTextMargin, 0);
    connect(this, &QLineEdit::textChanged, this, &WordField::FitText);
    FitText();
}

void WordField::FitText() {
    QFont tight = font();
    tight.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    QStyleOptionFrame option;
    option.initFrom(this);
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    const QRect inside = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    // The right margin is the cursor's, after the last character.
    const int room = inside.width() - kLeftGap - 1;
    const QString shown = text();
    const int width = QFontMetrics(tight).horizontalAdvance(shown);
    int spacing = 0;
    if (width > room && shown.size() > 1) {
        const qsizetype gaps = shown.size() - 1;
        spacing =
            -std::min<int>(kMostTightening, static_cast<int>((width - room + gaps - 1) / gaps));
    }
    if (font().letterSpacing() != spacing) {
        tight.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
        setFont(tight);
    }
}
