#include "SlotGridAccessible.h"

#include "toolkit/controls/SlotGrid.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <vector>

namespace {

class SlotAccessible : public QAccessibleInterface {
public:
    SlotAccessible(SlotGrid* grid, int slot) : grid_(grid), slot_(slot) {}

    bool isValid() const override { return grid_ && slot_ < grid_->Count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return grid_ ? grid_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return grid_ ? QAccessible::queryAccessibleInterface(grid_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (!isValid())
            return {};
        if (t == QAccessible::Name)
            return grid_->Describe(slot_);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect r = grid_->SlotRect(slot_);
        return QRect(grid_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.focusable = true;
        s.selectable = true;
        s.focused = grid_->hasFocus() && grid_->Current() == slot_;
        const SlotRange range = grid_->Selection();
        const auto index = static_cast<std::size_t>(slot_);
        s.selected = index >= range.first && index <= range.last;
        return s;
    }

private:
    QPointer<SlotGrid> grid_;
    int slot_;
};

class SlotGridAccessible : public QAccessibleWidget {
public:
    explicit SlotGridAccessible(SlotGrid* grid) : QAccessibleWidget(grid, QAccessible::List) {}
    ~SlotGridAccessible() override {
        for (const QAccessible::Id id : ids_)
            QAccessible::deleteAccessibleInterface(id);
    }

    SlotGrid* Grid() const { return static_cast<SlotGrid*>(widget()); }

    int childCount() const override { return Grid()->Count(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= Grid()->Count())
            return nullptr;
        // Made once a slot and kept: a reader knows a child by its interface's identity.
        while (ids_.size() <= static_cast<std::size_t>(index)) {
            auto* slot = new SlotAccessible(Grid(), static_cast<int>(ids_.size()));
            ids_.push_back(QAccessible::registerAccessibleInterface(slot));
        }
        return QAccessible::accessibleInterface(ids_[static_cast<std::size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (std::size_t i = 0; i < ids_.size(); ++i)
            if (QAccessible::accessibleInterface(ids_[i]) == child)
                return static_cast<int>(i) < Grid()->Count() ? static_cast<int>(i) : -1;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint local = Grid()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < Grid()->Count(); ++i)
            if (Grid()->SlotRect(i).contains(local))
                return child(i);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        return Grid()->hasFocus() ? child(Grid()->Current()) : nullptr;
    }

private:
    mutable std::vector<QAccessible::Id> ids_;
};

} // namespace

QAccessibleInterface* SlotGridAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("SlotGrid") && object && object->isWidgetType())
        return new SlotGridAccessible(static_cast<SlotGrid*>(object));
    return nullptr;
}
