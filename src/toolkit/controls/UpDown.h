// A vertical up-down control: two arrows that step a 16-bit position within a range, upper arrow
// up, without wrapping. clicked() comes only when a user's press moved the position; setting the
// position from code is silent. It is not a tab stop.
#pragma once

#include <QBasicTimer>
#include <QWidget>

class UpDown : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(int position READ position WRITE setPosition)

public:
    explicit UpDown(QWidget* parent = nullptr);

    qint16 position() const { return position_; }
    void setPosition(int position);
    int minimum() const { return minimum_; }
    void setMinimum(int minimum);
    int maximum() const { return maximum_; }
    void setMaximum(int maximum);

    QSize sizeHint() const override { return {13, 23}; }

    // What one press of the upper (or lower) arrow does, without the repeat: for assistive
    // technology, which presses by name.
    void PressOnce(bool up);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    enum class Arrow { None, Up, Down };

    Arrow ArrowAt(const QPoint& point) const;
    QRect ArrowRect(Arrow arrow) const;
    void Step(bool up);
    void Release();

    qint16 position_ = 0;
    qint16 minimum_ = 0;
    qint16 maximum_ = 31;
    Arrow pressed_ = Arrow::None;
    QBasicTimer repeat_;
};
