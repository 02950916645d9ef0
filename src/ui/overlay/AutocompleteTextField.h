#pragma once

#include "ui/floater/NonActivatingPanel.h"

#include <QStringList>
#include <QWidget>

class QLineEdit;
class QListWidget;

namespace corvane::ui {

/// A field ("Ask me") with the suggestions that hold what is typed (case ignored; all while
/// empty), listed under it while it is being edited, at most 150 high; a chosen suggestion fills the
/// field and closes the list.
class AutocompleteTextField : public QWidget
{
    Q_OBJECT
public:
    explicit AutocompleteTextField(QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    QListWidget* suggestions() const { return m_list; }
    QStringList shownSuggestions() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void filter();

    QStringList m_all { QStringLiteral("apple"), QStringLiteral("banana"), QStringLiteral("cherry"),
        QStringLiteral("date"), QStringLiteral("elderberry") };
    QLineEdit* m_field;
    QListWidget* m_list;
};

/// The command field with the layout's default margins around it. `command` is kept for the text
/// of a command to come; nothing shows or reads it yet.
class SuperCommandView : public QWidget
{
    Q_OBJECT
public:
    explicit SuperCommandView(QWidget* parent = nullptr);

    AutocompleteTextField* field() const { return m_field; }
    const QString& command() const { return m_command; }

private:
    QString m_command;
    AutocompleteTextField* m_field;
};

/// The floating panel of the command field: never activates the program, hidden buttons.
class CommandPanel : public NonActivatingPanel
{
    Q_OBJECT
public:
    explicit CommandPanel(QWidget* parent = nullptr);
};

} // namespace corvane::ui
