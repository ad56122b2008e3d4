#include "MemoAccessible.h"

#include "Memo.h"

#include <QAccessibleWidget>

namespace {

class MemoAccessible : public QAccessibleWidget {
public:
    explicit MemoAccessible(Memo* memo) : QAccessibleWidget(memo, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        const auto* memo = static_cast<const Memo*>(widget());
        if (t == QAccessible::Value)
            return memo->toPlainText();
        if (t == QAccessible::Name && memo->accessibleName().isEmpty())
            return memo->toPlainText();
        return QAccessibleWidget::text(t);
    }
};

} // namespace

QAccessibleInterface* MemoAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("Memo") && object && object->isWidgetType())
        return new MemoAccessible(static_cast<Memo*>(object));
    return nullptr;
}
