#pragma once

#include "ui/workflow/builder/AgentEditableRow.h"
#include "ui/workflow/builder/WorkflowSheets.h"
#include "workflow/builder/AgentListController.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QVBoxLayout;

namespace corvane {
class AlertService;
class Clipboard;
class FileChooser;
} // namespace corvane

namespace corvane::ui {

/// One agent of the list: a card (tool badge, name, tool, action chips, input source) that asks to
/// open on click, or, open, the agent's editor.
class AgentSection : public QWidget
{
    Q_OBJECT
public:
    AgentSection(const Agent& agent, QWidget* editor, QWidget* parent = nullptr);
    const Agent& agent() const { return m_agent; }
    /// The card, or none while the editor shows.
    QAbstractButton* card() const { return m_card; }
    AgentEditableRow* editor() const { return m_editor; }
    /// The texts of the action chips, then the input source's.
    QStringList chipTexts() const;
    QString badgeSymbol() const { return m_badge; }
    QString toolLine() const { return m_toolLine; }

Q_SIGNALS:
    void toggleExpand();

private:
    Agent m_agent;
    QAbstractButton* m_card = nullptr;
    AgentEditableRow* m_editor = nullptr;
    QStringList m_chips;
    QString m_badge;
    QString m_toolLine;
};

/// What the agent list needs beyond the builder's model.
struct AgentListServices
{
    AgentEditorServices editor;
    AlertService* alerts = nullptr;
    ExportWorkflowSheet::Services exporting;
};

/// The selected workflow: its name with export and settings, its agents in running order with a
/// connector between each two, one of them open in its editor, and "Add Agent".
class AgentListView : public QWidget
{
    Q_OBJECT
public:
    AgentListView(Workflow workflow, WorkflowViewModel& model, AgentListServices services, QWidget* parent = nullptr);
    ~AgentListView() override;

    AgentListController& controller() const { return *m_controller; }
    QLabel* header() const { return m_header; }
    QList<AgentSection*> sections() const;
    QAbstractButton* addButton() const { return m_add; }
    QAbstractButton* exportButton() const { return m_export; }
    QAbstractButton* settingsButton() const { return m_settings; }
    /// The "Agent details" button above the open editor, or none.
    QAbstractButton* detailsButton() const { return m_details; }
    int connectorCount() const;
    /// An agent's handle dropped at `position` (in the rows' coordinates): it moves before the
    /// agent whose middle is below that point.
    void dropAgent(int fromRow, const QPoint& position);
    /// The widget holding the rows, where handles are dropped.
    QWidget* rowsHost() const { return m_rowsHost; }
    /// The open editor, or none.
    AgentEditableRow* openEditor() const;
    /// The sheets shown now, or none.
    ExportWorkflowSheet* exportSheet() const { return m_exportSheet; }
    EditWorkflowSheet* editSheet() const { return m_editSheet; }

protected:
    /// Each time it comes on screen the add-agent tip may show.
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void openExport();
    void openSettings();
    int dropRow(const QPoint& position) const;

    WorkflowViewModel& m_model;
    AgentListServices m_services;
    std::unique_ptr<ViewModelAgentListStore> m_store;
    AgentListController* m_controller;
    QLabel* m_header;
    QAbstractButton* m_export;
    QAbstractButton* m_settings;
    QAbstractButton* m_add;
    QAbstractButton* m_details = nullptr;
    QWidget* m_rowsHost;
    QVBoxLayout* m_rows;
    QList<AgentSection*> m_sections;
    QPoint m_dragStart;
    QPointer<ExportWorkflowSheet> m_exportSheet;
    QPointer<EditWorkflowSheet> m_editSheet;
};

} // namespace corvane::ui
