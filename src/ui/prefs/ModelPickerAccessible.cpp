/*
 * Describes the model picker to screen readers by supplying accessibility objects for the panel,
 * its list, its rows and the button that opens it. A factory registered with the toolkit picks the
 * object by a property set on the button or by the widget's class name. The button reports the
 * open panel as an extra last child and the panel names the button as its parent, so the tree can
 * be walked both ways. Whether a picker is open is worked out from the visible windows at each
 * query, not stored.
 */
#include "ui/prefs/ModelPickerAccessible.h"

#include "ui/prefs/ModelPickerPanel.h"

#include <QAbstractButton>
#include <QApplication>

namespace corvane::ui {

namespace {

const QString pickerName = QStringLiteral("Models");

/// The picker as a window of its own, named for what it lists.
class AccessiblePickerPanel : public QAccessibleWidget
{
public:
    explicit AccessiblePickerPanel(ModelPickerPanel* panel)
        : QAccessibleWidget(panel, QAccessible::Window)
    { }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            return pickerName;
        }
        return QAccessibleWidget::text(t);
    }

    /// The button that lists it among its children; under any other control the picker keeps the
    /// toolkit's parent, the application.
    QAccessibleInterface* parent() const override
    {
        // The cast holds because the factory creates this object for a ModelPickerPanel alone.
        auto* panel = static_cast<ModelPickerPanel*>(widget());
        if (QWidget* anchor = panel->anchor()) {
            if (auto* opener = dynamic_cast<AccessiblePickerButton*>(QAccessible::queryAccessibleInterface(anchor))) {
                return opener;
            }
        }
        return QAccessibleWidget::parent();
    }
};

class AccessiblePickerList : public QAccessibleWidget
{
public:
    explicit AccessiblePickerList(ModelPickerList* list)
        : QAccessibleWidget(list, QAccessible::List)
    { }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            return pickerName;
        }
        return QAccessibleWidget::text(t);
    }
};

/// A group header reads as an item that opens and closes; a model as one that is picked.
class AccessiblePickerRow : public QAccessibleWidget
{
public:
    explicit AccessiblePickerRow(ModelPickerRow* row)
        : QAccessibleWidget(row, QAccessible::ListItem)
    { }

    QString text(QAccessible::Text t) const override
    {
        const ModelPickerRow* r = row();
        if (t == QAccessible::Name) {
            return r->isGroup() ? r->provider() : r->model();
        }
        // The name of a model row carries the model alone, so its provider is given as the
        // description. A group already has the provider as its name and falls through to the
        // toolkit's description.
        if (t == QAccessible::Description && !r->isGroup()) {
            return r->provider();
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (row()->isGroup()) {
            state.expandable = true;
            state.expanded = row()->isExpanded();
            state.collapsed = !row()->isExpanded();
        } else {
            state.selectable = true;
        }
        return state;
    }

    QStringList actionNames() const override
    {
        return QStringList { pressAction() } + QAccessibleWidget::actionNames();
    }

    // Pressing goes through the row's own click, so a screen reader takes the same path as the
    // mouse.
    void doAction(const QString& actionName) override
    {
        if (actionName == pressAction()) {
            row()->click();
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

private:
    ModelPickerRow* row() const { return static_cast<ModelPickerRow*>(widget()); }
};

/// Marks a button whose click opens a model picker.
const char* const opensPickerProperty = "corvaneOpensModelPicker";

// The toolkit calls this with the object's class name and then with those of its base classes
// until a factory answers. Null means no answer here and leaves the object to the toolkit's own
// handling. The name comparisons are what make the casts after them valid.
QAccessibleInterface* pickerInterface(const QString& className, QObject* object)
{
    // Asked first with the button's own class: before the toolkit makes it a plain button.
    if (auto* button = qobject_cast<QAbstractButton*>(object);
        button && button->property(opensPickerProperty).toBool()) {
        return new AccessiblePickerButton(button);
    }
    if (className == QLatin1String(ModelPickerRow::staticMetaObject.className())) {
        return new AccessiblePickerRow(static_cast<ModelPickerRow*>(object));
    }
    if (className == QLatin1String(ModelPickerList::staticMetaObject.className())) {
        return new AccessiblePickerList(static_cast<ModelPickerList*>(object));
    }
    if (className == QLatin1String(ModelPickerPanel::staticMetaObject.className())) {
        return new AccessiblePickerPanel(static_cast<ModelPickerPanel*>(object));
    }
    return nullptr;
}

} // namespace

AccessiblePickerButton::AccessiblePickerButton(QAbstractButton* button)
    : QAccessibleWidget(button, QAccessible::PushButton)
{ }

QAbstractButton* AccessiblePickerButton::button() const
{
    return static_cast<QAbstractButton*>(widget());
}

// Searches the top-level windows each time, so there is no pointer that could outlive the panel. A
// panel that exists but is hidden does not count as open.
ModelPickerPanel* AccessiblePickerButton::openPicker() const
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* panel = qobject_cast<ModelPickerPanel*>(top);
        if (panel && panel->anchor() == widget() && panel->isVisible()) {
            return panel;
        }
    }
    return nullptr;
}

QString AccessiblePickerButton::text(QAccessible::Text t) const
{
    // A name set explicitly on the button wins; its visible text is the fallback.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
        return button()->text();
    }
    return QAccessibleWidget::text(t);
}

QAccessible::State AccessiblePickerButton::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.hasPopup = true;
    state.expandable = true;
    state.expanded = openPicker() != nullptr;
    state.collapsed = !state.expanded;
    return state;
}

// The open picker comes after the button's own children, and child() and indexOfChild() must keep
// to the same numbering. For a button with no children of its own the count is 1 while the picker
// is open, child(0) is the panel and the panel's index is 0; once closed, the count is 0 again.
int AccessiblePickerButton::childCount() const
{
    return QAccessibleWidget::childCount() + (openPicker() ? 1 : 0);
}

QAccessibleInterface* AccessiblePickerButton::child(int index) const
{
    const int own = QAccessibleWidget::childCount();
    if (index < own) {
        return QAccessibleWidget::child(index);
    }
    if (ModelPickerPanel* panel = openPicker(); panel && index == own) {
        return QAccessible::queryAccessibleInterface(panel);
    }
    return nullptr;
}

int AccessiblePickerButton::indexOfChild(const QAccessibleInterface* child) const
{
    // The object is tested for null first, because openPicker() is null while closed and two nulls
    // would otherwise match.
    if (child && child->object() && child->object() == openPicker()) {
        return QAccessibleWidget::childCount();
    }
    return QAccessibleWidget::indexOfChild(child);
}

QStringList AccessiblePickerButton::actionNames() const
{
    return QStringList { pressAction(), showMenuAction() } + QAccessibleWidget::actionNames();
}

void AccessiblePickerButton::doAction(const QString& actionName)
{
    if (actionName == pressAction() || actionName == showMenuAction()) {
        button()->click();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

void installModelPickerAccessibility()
{
    // The initialiser of a static local runs once, so repeated calls register the factory a single
    // time.
    static const bool installed = [] {
        QAccessible::installFactory(&pickerInterface);
        return true;
    }();
    (void)installed;
}

void opensModelPicker(QAbstractButton* button)
{
    installModelPickerAccessibility();
    // The factory reads this property when the button's accessibility object is created. That
    // object is then kept, so marking the button later would not replace it.
    button->setProperty(opensPickerProperty, true);
}

// Call it once the panel has been shown or hidden: a screen reader that asks back gets its answer
// from the panel's visibility at that moment.
void announcePickerChange(QWidget* anchor)
{
    // A hidden anchor is going away with its window: it has nothing left to tell.
    if (!anchor || !anchor->isVisible() || !QAccessible::isActive()) {
        return;
    }
    QAccessibleEvent reorder(anchor, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
    // In a state change event the set flags mark which states changed, not their new values.
    // Opening and closing flip both of these, so both are set either way, and the new values are
    // read from state().
    QAccessible::State changed;
    changed.expanded = true;
    changed.collapsed = true;
    QAccessibleStateChangeEvent expanded(anchor, changed);
    QAccessible::updateAccessibility(&expanded);
}

} // namespace corvane::ui
