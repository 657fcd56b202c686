#include "shell/ui/status_filter_tabs_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QTabBar>
#include <QWindow>

#include <vector>

namespace {

class FilterTabAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    FilterTabAccessible(QTabBar* tabs, int index) : tabs_(tabs), index_(index) {}

    bool isValid() const override { return tabs_ != nullptr && index_ < tabs_->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return tabs_ != nullptr ? tabs_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(tabs_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text which) const override
    {
        if (!isValid()) return QString();
        switch (which) {
        case QAccessible::Name: return tabs_->tabText(index_);
        case QAccessible::Description: return tabs_->tabToolTip(index_);
        default: return QString();
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::PageTab; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const bool chosen = index_ == tabs_->currentIndex();
        state.selectable = true;
        state.selected = chosen;
        state.focusable = true;
        state.focused = chosen && tabs_->hasFocus();
        // Scrolled out of the bar on a narrow window.
        state.offscreen = !tabs_->isVisible() || !tabs_->rect().intersects(tabs_->tabRect(index_));
        state.invisible = !tabs_->isVisible();
        return state;
    }

    QRect rect() const override
    {
        if (!isValid()) return QRect();
        const QRect tab = tabs_->tabRect(index_);
        return QRect(tabs_->mapToGlobal(tab.topLeft()), tab.size());
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name == pressAction() && isValid()) tabs_->setCurrentIndex(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QTabBar> tabs_;
    const int index_;
};

class FilterTabsAccessible final : public QAccessibleWidget {
public:
    explicit FilterTabsAccessible(QTabBar* tabs) : QAccessibleWidget(tabs, QAccessible::PageTabList) {}
    ~FilterTabsAccessible() override
    {
        for (const QAccessible::Id id : childIds_)
            if (id != 0) QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return Tabs()->count(); }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= Tabs()->count()) return nullptr;
        if (childIds_.size() <= static_cast<size_t>(index))
            childIds_.resize(static_cast<size_t>(index) + 1, 0);
        QAccessible::Id& id = childIds_[static_cast<size_t>(index)];
        if (id == 0) id = QAccessible::registerAccessibleInterface(new FilterTabAccessible(Tabs(), index));
        return QAccessible::accessibleInterface(id);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (size_t index = 0; index < childIds_.size(); ++index)
            if (childIds_[index] != 0 && QAccessible::accessibleInterface(childIds_[index]) == child)
                return static_cast<int>(index);
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint point = Tabs()->mapFromGlobal(QPoint(x, y));
        const int index = Tabs()->tabAt(point);
        return index >= 0 ? child(index) : nullptr;
    }

    QString text(QAccessible::Text which) const override
    {
        if (which == QAccessible::Name) return Tabs()->accessibleName();
        return QAccessibleWidget::text(which);
    }

private:
    QTabBar* Tabs() const { return static_cast<QTabBar*>(widget()); }

    mutable std::vector<QAccessible::Id> childIds_;
};

QAccessibleInterface* DescribeFilterTabBars(const QString& className, QObject* object)
{
    if (className != QLatin1String("FilterTabBar")) return nullptr;
    auto* tabs = qobject_cast<FilterTabBar*>(object);
    return tabs != nullptr ? new FilterTabsAccessible(tabs) : nullptr;
}

}  // namespace

FilterTabBar::FilterTabBar(QWidget* parent) : QTabBar(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(&DescribeFilterTabBars);
        return true;
    }();
    static_cast<void>(installed);
}

void TellChosenTabMoved(QTabBar* tabs, int previous, int current)
{
    if (!QAccessible::isActive()) return;
    QAccessible::State selected;
    selected.selected = true;
    for (const int index : {previous, current}) {
        if (index < 0 || index >= tabs->count()) continue;
        QAccessibleStateChangeEvent changed(tabs, selected);
        changed.setChild(index);
        QAccessible::updateAccessibility(&changed);
    }
    if (current >= 0 && current < tabs->count()) {
        QAccessibleEvent chosen(tabs, QAccessible::Selection);
        chosen.setChild(current);
        QAccessible::updateAccessibility(&chosen);
    }
}
