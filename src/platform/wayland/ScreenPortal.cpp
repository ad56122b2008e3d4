#include "ScreenPortal.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QRandomGenerator>

#include <cmath>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kScreenshot = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

// Longest the portal may take to take the call; the pick itself, the user's, has no limit.
constexpr int kAnswerMs = 1000;

// The color of a portal's answer, 0 to 1 a channel; nothing where a channel is missing, not a
// number, or out of range.
std::optional<QColor> ColorOf(const QVariant& answer) {
    if (answer.userType() != qMetaTypeId<QDBusArgument>())
        return std::nullopt;
    const QDBusArgument color = answer.value<QDBusArgument>();
    if (color.currentSignature() != QLatin1String("(ddd)"))
        return std::nullopt;
    double channel[3] = {};
    color.beginStructure();
    color >> channel[0] >> channel[1] >> channel[2];
    color.endStructure();
    int byte[3] = {};
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(channel[i]) || channel[i] < 0 || channel[i] > 1)
            return std::nullopt;
        byte[i] = static_cast<int>(std::lround(channel[i] * 255));
    }
    return QColor(byte[0], byte[1], byte[2]);
}

} // namespace

ScreenPortal::ScreenPortal(QObject* parent) : QObject(parent) {}

ScreenPortal::~ScreenPortal() = default;

void ScreenPortal::AskVersion() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (asking_ || !bus.isConnected())
        return;
    asking_ = true;
    QDBusMessage get = QDBusMessage::createMethodCall(
        kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kScreenshot << QStringLiteral("version");
    auto* call = new QDBusPendingCallWatcher(bus.asyncCall(get, kAnswerMs), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        asking_ = false;
        const QDBusPendingReply<QDBusVariant> version = *call;
        // PickColor came with version 2 of the interface. A portal that did not answer may
        // yet: it is asked again next time.
        if (version.isValid())
            version_ = version.value().variant().toUInt();
        else if (version.error().type() != QDBusError::NoReply &&
                 version.error().type() != QDBusError::Timeout)
            version_ = 0;
    });
}

bool ScreenPortal::Available() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    if (!watcher_) {
        // What the portal was is forgotten when it goes or another takes its name.
        watcher_ =
            new QDBusServiceWatcher(kService, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] {
            version_.reset();
            AskVersion();
        });
    }
    if (version_)
        return *version_ >= 2;
    // The bus daemon answers these itself, at once; the portal is not waited on.
    QDBusConnectionInterface* names = bus.interface();
    const bool there = names && (names->isServiceRegistered(kService).value() ||
                                 names->activatableServiceNames().value().contains(kService));
    if (there)
        AskVersion();
    return there;
}

void ScreenPortal::Listen(const QString& request) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!request_.isEmpty())
        bus.disconnect(kService, request_, kRequest, QStringLiteral("Response"), this,
                       SLOT(Response(uint, QVariantMap)));
    request_ = request;
    if (!request_.isEmpty())
        bus.connect(kService, request_, kRequest, QStringLiteral("Response"), this,
                    SLOT(Response(uint, QVariantMap)));
}

void ScreenPortal::End() {
    picked_ = nullptr;
    failed_ = nullptr;
    Listen(QString());
}

void ScreenPortal::Fail(const QString& why) {
    const Failed failed = std::move(failed_);
    End();
    if (failed)
        failed(why);
}

void ScreenPortal::Pick(Picked picked, Failed failed) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    picked_ = std::move(picked);
    failed_ = std::move(failed);
    // The request's path follows from the token, so the answer is listened for before asking:
    // a quick portal may answer before the call returns.
    const QString token = QStringLiteral("korvena%1").arg(QRandomGenerator::global()->generate());
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    Listen(QStringLiteral("%1/request/%2/%3").arg(kPath, sender, token));
    QDBusMessage message =
        QDBusMessage::createMethodCall(kService, kPath, kScreenshot, QStringLiteral("PickColor"));
    message << QString() << QVariantMap{{QStringLiteral("handle_token"), token}};
    const QString asked = request_;
    auto* call = new QDBusPendingCallWatcher(bus.asyncCall(message, kAnswerMs), this);
    connect(call, &QDBusPendingCallWatcher::finished, this,
            [this, asked](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                if (request_ != asked)
                    return; // answered already, or a newer pick is under way
                const QDBusPendingReply<QDBusObjectPath> handle = *call;
                if (handle.isError()) {
                    const auto type = handle.error().type();
                    Fail(type == QDBusError::NoReply || type == QDBusError::Timeout
                             ? QStringLiteral("The desktop portal did not answer.")
                             : QStringLiteral("The desktop portal could not pick a color."));
                    return;
                }
                // An older portal names its own request object, where the answer then comes.
                if (handle.value().path() != request_)
                    Listen(handle.value().path());
            });
}

void ScreenPortal::Response(uint code, const QVariantMap& results) {
    if (!picked_ && !failed_)
        return;
    // 0 is success; 1 the user cancelled; 2 anything else.
    if (code == 1) {
        End();
        return;
    }
    if (code != 0) {
        Fail(QStringLiteral("The desktop portal could not pick a color."));
        return;
    }
    const std::optional<QColor> color = ColorOf(results.value(QStringLiteral("color")));
    if (!color) {
        Fail(QStringLiteral("The desktop portal answered with no color that can be read."));
        return;
    }
    const Picked picked = std::move(picked_);
    End();
    if (picked)
        picked(*color);
}
