#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

class QPushButton;
class QVBoxLayout;
class QWidget;

namespace corvane {
class AlertService;
}

namespace corvane::ui {

/// The bordered text button of the preference panes ("Add Tone", "Add Snippet", "Open").
QPushButton* outlinedPaneButton(const QString& text, QWidget* parent);

/// One row of a pane's list: the title (a flat button that edits), an optional warning mark, an
/// optional control of the row's own (its shortcut recorder), then the edit and delete buttons.
/// The title button is named `titleName`, so tests and the pane can read the rows back.
QWidget* editableListRow(const QString& title, const QString& titleName, const QString& mark,
    std::function<void()> edit, std::function<void()> remove, QWidget* parent, QWidget* extra = nullptr);

/// The empty state of a pane's list: the hint, and the add button under it.
void addEmptyState(QVBoxLayout* rows, const QString& hint, const QString& name, const QString& addTitle,
    std::function<void()> add, QWidget* parent);

/// Asks the delete question with "Yes" and "No"; true for "Yes".
QCoro::Task<bool> confirmDeletion(AlertService& alerts, QString question);

} // namespace corvane::ui
