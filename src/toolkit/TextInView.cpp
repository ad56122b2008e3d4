#include "TextInView.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <cmath>

namespace {

// What is kept of QLineEdit's margin on the left, so the first glyph does not touch the frame.
constexpr int kLeftGap = 1;
// Tighter than this and the characters would touch.
constexpr int kMostTightening = 2;

void FitText(QLineEdit* edit) {
    QFont font = edit->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    const QString text = edit->text();
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    const QRect inside = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    // The right margin is the cursor's, after the last character.
    const int room = inside.width() - kLeftGap - 1;
    const int width = QFontMetrics(font).horizontalAdvance(text);
    int spacing = 0;
    if (width > room && text.size() > 1) {
        const qsizetype gaps = text.size() - 1;
        spacing =
            -std::min<int>(kMostTightening, static_cast<int>((width - room + gaps - 1) / gaps));
    }
    if (edit->font().letterSpacing() != spacing) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
        edit->setFont(font);
    }
}

} // namespace

void KeepTextInView(QLineEdit* edit) {
    edit->setTextMargins(kLeftGap - kLineEditMargin, 0, -kLineEditMargin, 0);
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] { FitText(edit); });
    FitText(edit);
}
