// The desktop portal's color pick (org.freedesktop.portal.Screenshot.PickColor), the way to a
// color anywhere on the screen under Wayland, where no client may read another's pixels. Nothing
// here waits on the portal: its version, its answer to the call and its response all come back
// through the event loop, and an answer that holds no color the program can trust is said, not
// turned into one.
#pragma once

#include <QColor>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QDBusServiceWatcher;

class ScreenPortal : public QObject {
    Q_OBJECT

public:
    using Picked = std::function<void(QColor color)>;
    using Failed = std::function<void(const QString& why)>;

    explicit ScreenPortal(QObject* parent);
    ~ScreenPortal() override;

    // Whether a portal that can pick colors is there, as far as is known without waiting: the
    // bus itself says whether one runs or can be started, and the portal's version, once it has
    // answered, whether it picks colors. A portal that comes or goes later is seen.
    bool Available();

    // Asks the portal for a pick; `picked` gets the color the user chose, `failed` why none
    // came; neither when the user cancels.
    void Pick(Picked picked, Failed failed);

private slots:
    void Response(uint code, const QVariantMap& results);

private:
    void AskVersion();
    void Listen(const QString& request);
    // The pick under way is over: nothing more is heard of it.
    void End();
    void Fail(const QString& why);

    Picked picked_;
    Failed failed_;
    QString request_;
    QDBusServiceWatcher* watcher_ = nullptr;
    // The portal's version once it has said it; nothing while unknown.
    std::optional<uint> version_;
    bool asking_ = false;
};
