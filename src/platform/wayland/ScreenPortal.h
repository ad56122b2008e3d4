// The desktop portal's color pick (org.freedesktop.portal.Screenshot.PickColor), the way to a
// color anywhere on the screen under Wayland, where no client may read another's pixels.
#pragma once

#include <QColor>
#include <QObject>

#include <functional>

class ScreenPortal : public QObject {
    Q_OBJECT

public:
    using Picked = std::function<void(QColor color)>;

    explicit ScreenPortal(QObject* parent);

    // Whether a portal that can pick colors runs on the session bus.
    static bool Available();

    // Asks the portal for a pick; `picked` gets the color the user chose, and is not called when
    // the user cancels or the portal fails.
    void Pick(Picked picked);

private slots:
    void Response(uint code, const QVariantMap& results);

private:
    Picked picked_;
    QString request_;
};
