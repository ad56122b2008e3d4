#include "ScreenPortal.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QRandomGenerator>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kScreenshot = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

} // namespace

ScreenPortal::ScreenPortal(QObject* parent) : QObject(parent) {}

bool ScreenPortal::Available() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // PickColor came with version 2 of the interface.
    QDBusMessage get = QDBusMessage::createMethodCall(
        kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kScreenshot << QStringLiteral("version");
    const QDBusReply<QDBusVariant> version = bus.call(get, QDBus::Block, 2000);
    return version.isValid() && version.value().variant().toUInt() >= 2;
}

void ScreenPortal::Pick(Picked picked) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!request_.isEmpty())
        bus.disconnect(kService, request_, kRequest, QStringLiteral("Response"), this,
                       SLOT(Response(uint, QVariantMap)));
    picked_ = std::move(picked);
    // The request's path follows from the token, so the answer is listened for before asking:
    // a quick portal may answer before the call returns.
    const QString token = QStringLiteral("korvena%1").arg(QRandomGenerator::global()->generate());
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    request_ = QStringLiteral("%1/request/%2/%3").arg(kPath, sender, token);
    bus.connect(kService, request_, kRequest, QStringLiteral("Response"), this,
                SLOT(Response(uint, QVariantMap)));
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kScreenshot, QStringLiteral("PickColor"));
    call << QString() << QVariantMap{{QStringLiteral("handle_token"), token}};
    bus.asyncCall(call);
}

void ScreenPortal::Response(uint code, const QVariantMap& results) {
    // 0 is success; 1 the user cancelled; 2 anything else.
    if (code != 0 || !picked_)
        return;
    const QDBusArgument color = results.value(QStringLiteral("color")).value<QDBusArgument>();
    double red = 0, green = 0, blue = 0;
    color.beginStructure();
    color >> red >> green >> blue;
    color.endStructure();
    const auto byte = [](double channel) {
        return qBound(0, static_cast<int>(channel * 255 + 0.5), 255);
    };
    picked_(QColor(byte(red), byte(green), byte(blue)));
}
