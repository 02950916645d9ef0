#pragma once

#include <QAccessibleWidget>

class QAbstractButton;

namespace corvane::ui {

class ModelPickerPanel;

/// A button that opens a model picker, as a screen reader meets it: a push button with a popup,
/// whose open picker is its child. The toolkit leaves popup windows out of the application's
/// windows, so without this the picker and its rows could be reached by no walk of the tree.
class AccessiblePickerButton : public QAccessibleWidget
{
public:
    explicit AccessiblePickerButton(QAbstractButton* button);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

    /// The picker the button opened, while it is shown.
    ModelPickerPanel* openPicker() const;

private:
    QAbstractButton* button() const;
};

/// Lets a screen reader read the model picker: the panel as a window named "Models", under the
/// button that opened it when that button is an `AccessiblePickerButton`, its groups and models the
/// items of a list. Safe to call more than once; it must run before a picker's parts are first
/// asked for.
void installModelPickerAccessibility();

/// Makes `button`, whose click opens a model picker anchored to it, an `AccessiblePickerButton`
/// to a screen reader. It must run before the button is first asked for, as in its constructor.
void opensModelPicker(QAbstractButton* button);

/// Tells a screen reader that the picker under `anchor` opened or closed.
void announcePickerChange(QWidget* anchor);

} // namespace corvane::ui
