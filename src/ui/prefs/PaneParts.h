#pragma once

#include "ui/theme/ThemeStyle.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <functional>

class QAbstractButton;
class QHBoxLayout;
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

class CorvaneText;
class ToggleSwitch;

/// A pane's heading: the title of the pane the route selected, at the pane's leading edge.
CorvaneText* paneHeading(const QString& title, QWidget* parent);

/// A settings row's text column: the title over its description (regular 14 and 12, the
/// description at half strength, wrapped), at most `width` wide when given. The title is named
/// "rowTitle".
QWidget* settingTextColumn(const QString& title, const QString& description, QWidget* parent, int width = 0);

/// A settings row: the text column, space, then `control` at the trailing edge.
QWidget* settingRow(
    const QString& title, const QString& description, QWidget* control, QWidget* parent, int textWidth = 0);

/// Loads a switch without announcing it as the user's change.
void showSwitch(ToggleSwitch* toggle, bool on);

/// The "Open" button of the link rows: outlined, the pointing hand over it.
QPushButton* openLinkButton(QWidget* parent, const QString& text = QStringLiteral("Open"));

/// Asks the delete question with "Yes" and "No"; true for "Yes".
QCoro::Task<bool> confirmDeletion(AlertService& alerts, QString question);

} // namespace corvane::ui
