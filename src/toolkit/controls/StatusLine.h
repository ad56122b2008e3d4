// One line of text in a status bar whose size never depends on its text: a new text repaints the
// line and lays out nothing, so that a window can change it on every step of a held key. What
// does not fit ends in "…", never in a glyph cut in half; the whole text stays the line's tooltip
// and the name a screen reader reads.
#pragma once

#include <QWidget>

class StatusLine : public QWidget {
    Q_OBJECT

public:
    explicit StatusLine(QWidget* parent = nullptr);

    void SetText(const QString& text);
    const QString& Text() const { return text_; }
    // What the line shows of the text at its present width.
    QString ShownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString text_;
    // The text as shown, measured at most once a text and a width; empty until asked for.
    mutable QString shown_;
    mutable bool shownValid_ = false;
};
