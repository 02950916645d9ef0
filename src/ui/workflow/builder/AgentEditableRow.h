#pragma once

#include "workflow/builder/AgentEditorState.h"

#include <QToolButton>
#include <QWidget>

#include <functional>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;
class QHBoxLayout;

namespace corvane {
class FileChooser;
class WorkflowBrainDirectory;
class WorkflowViewModel;
} // namespace corvane

namespace corvane::ui {

class ActionButton;
class ChipFlowLayout;
class LumenoMainButton;
class ToolSelectionCard;

/// What the agent editor reads besides the agent: the builder's model (its brain and the stored
/// workflow), the brains to pick from, the file chooser and the tone names.
struct AgentEditorServices
{
    WorkflowViewModel* model = nullptr;
    WorkflowBrainDirectory* brains = nullptr;
    FileChooser* files = nullptr;
    std::function<QStringList()> tones;
};

/// The "@" menu of an agent's instructions: the agents stored before it in the selected workflow,
/// read each time the menu opens. Choosing one announces it; the editor inserts the reference.
class AgentMentionMenu : public QToolButton
{
    Q_OBJECT
public:
    AgentMentionMenu(WorkflowViewModel& model, Agent agent, QWidget* parent = nullptr);
    /// The earlier agents, as the menu offers them now.
    QList<Agent> previousAgents() const;
    /// Fills the menu again from the stored workflow.
    void reload();

Q_SIGNALS:
    void agentChosen(const QUuid& agentId, const QString& agentName);

private:
    WorkflowViewModel& m_model;
    Agent m_agent;
    QList<Agent> m_previous;
};

/// Picks files of one brain by part of their path: results with a check mark on the chosen ones,
/// the chosen ones as removable chips.
class MultiSelectList : public QWidget
{
    Q_OBJECT
public:
    MultiSelectList(WorkflowBrainDirectory* brains, QUuid brainId, QStringList selected, QWidget* parent = nullptr);
    QLineEdit* searchField() const { return m_search; }
    QListWidget* results() const { return m_results; }
    const QStringList& selectedItems() const { return m_selected; }
    /// Adds a path that is not chosen, removes one that is.
    void toggle(const QString& item);
    /// The chip buttons, in the order chosen.
    QList<QAbstractButton*> chips() const;

Q_SIGNALS:
    void selectionChanged(const QStringList& selected);

private:
    void search();
    void showResults();
    void showChips();

    WorkflowBrainDirectory* m_brains;
    QUuid m_brainId;
    QStringList m_selected;
    QStringList m_found;
    QLineEdit* m_search;
    QWidget* m_chips;
    QHBoxLayout* m_chipRow;
    QListWidget* m_results;
};

/// The editor of one agent: its name, description and input source, the tool and action, the
/// tool's settings. It edits a copy (`state()`); "Save Changes" hands the rebuilt agent over, and
/// every edit is announced so the list can keep the draft.
class AgentEditableRow : public QWidget
{
    Q_OBJECT
public:
    AgentEditableRow(AgentEditorState state, AgentEditorServices services, QWidget* parent = nullptr);

    const AgentEditorState& state() const { return m_state; }
    QPlainTextEdit* nameField() const { return m_name; }
    QPlainTextEdit* descriptionField() const { return m_description; }
    QComboBox* inputSourcePicker() const { return m_inputSource; }
    QList<ToolSelectionCard*> toolCards() const { return m_cards; }
    QList<ActionButton*> actionButtons() const;
    LumenoMainButton* saveButton() const { return m_save; }
    QAbstractButton* deleteButton() const { return m_delete; }
    QAbstractButton* cancelButton() const { return m_cancel; }
    int currentIndex() const { return m_currentIndex; }
    QScrollArea* toolStrip() const { return m_toolStrip; }
    /// The settings of the chosen tool, rebuilt on every change of tool, action or source.
    QWidget* settings() const { return m_settings; }

    /// The arrows of the tool strip.
    void scrollLeft();
    void scrollRight();
    void chooseTool(AgentTool tool);
    void chooseAction(ActionType type);

Q_SIGNALS:
    void draftChanged(const corvane::AgentEditorState& state);
    void saveRequested(const corvane::Agent& agent);
    void deleteRequested();
    void cancelRequested();

private:
    void edited();
    void refreshChoices();
    void rebuildSettings();
    void centreCard(int index);
    /// Turns the tool strip a page towards its end (1) or its start (-1).
    void pageTools(int direction);
    QWidget* buildToolSettings(QWidget* parent);
    QWidget* brainSettings(QWidget* parent);
    QWidget* apiSettings(QWidget* parent);
    QWidget* fileSettings(QWidget* parent);
    QWidget* pdfSettings(QWidget* parent);
    QWidget* countRow(const QString& label, CountMirror AgentEditorState::*field, const QString& name, QWidget* parent);
    QWidget* textRow(const QString& label, QString AgentEditorState::*field, const QString& name, QWidget* parent);
    QWidget* chooserButton(QString AgentEditorState::*field, bool folder, QWidget* parent);
    AgentMentionMenu* mentionMenu(QString AgentEditorState::*field, QPlainTextEdit* editor, QWidget* parent);
    void addPair(bool header);

    AgentEditorState m_state;
    AgentEditorServices m_services;
    QPlainTextEdit* m_name;
    QPlainTextEdit* m_description;
    QComboBox* m_inputSource;
    QScrollArea* m_toolStrip;
    QList<ToolSelectionCard*> m_cards;
    int m_currentIndex = 0;
    QWidget* m_actionSection;
    ChipFlowLayout* m_actionRow;
    QWidget* m_actionCaption;
    QVBoxLayout* m_settingsHost;
    QWidget* m_settings = nullptr;
    QAbstractButton* m_cancel;
    QAbstractButton* m_delete;
    LumenoMainButton* m_save;
};

} // namespace corvane::ui
