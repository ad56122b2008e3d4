// Results said aloud. A screen reader speaks changes only of the object with the focus, and a
// result (the new word after a level changes, the field's new status after a click) belongs to
// none: it is put on an object of the notification role, which Orca speaks whenever one is
// shown. The object draws nothing and takes no input; it lives inside the status bar, where
// notifications are looked for. What is said within a moment of the last saying replaces it, so
// a held key is heard once, with the value it left.
#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

class Announcer : public QWidget {
    Q_OBJECT

public:
    explicit Announcer(QWidget& parent);

    void Say(const QString& text);
    // What was said last, and what a screen reader reads of the object.
    const QString& Said() const { return said_; }

    // How long a saying waits for a later one to replace it.
    static constexpr int kSettleMs = 250;

private:
    void Present();

    QString pending_;
    QString said_;
    QTimer settle_;
};

// Qt's factory signature; installed by InstallAccessibility.
class QAccessibleInterface;
QAccessibleInterface* AnnouncerAccessibleFactory(const QString& className, QObject* object);
