#include "Announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

class AnnouncerAccessible : public QAccessibleWidget {
public:
    explicit AnnouncerAccessible(Announcer* announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return static_cast<const Announcer*>(widget())->Said();
        return {};
    }

    // Shown while it has something to say, so that a reader that walks the tree finds it.
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = static_cast<const Announcer*>(widget())->Said().isEmpty();
        s.focusable = false;
        return s;
    }
};

} // namespace

Announcer::Announcer(QWidget& parent) : QWidget(&parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 0, 0);
    hide();
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &Announcer::Present);
}

void Announcer::Say(const QString& text) {
    pending_ = text;
    settle_.start();
}

void Announcer::Present() {
    said_ = pending_;
    if (!QAccessible::isActive())
        return;
    // Hidden and shown again: each showing is one saying, even of the same words.
    hide();
    show();
}

QAccessibleInterface* AnnouncerAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("Announcer") && object && object->isWidgetType())
        return new AnnouncerAccessible(static_cast<Announcer*>(object));
    return nullptr;
}
