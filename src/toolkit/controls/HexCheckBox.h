// The "Hex" switch: a check box that takes a click anywhere in its rectangle. QCheckBox takes
// one only on its box and caption, narrower than the control.
#pragma once

#include <QCheckBox>

class HexCheckBox : public QCheckBox {
    Q_OBJECT

public:
    explicit HexCheckBox(QWidget* parent = nullptr) : QCheckBox(parent) {}

protected:
    bool hitButton(const QPoint& point) const override { return rect().contains(point); }
};
