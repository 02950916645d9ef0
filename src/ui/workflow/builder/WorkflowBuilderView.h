#pragma once

#include "ui/workflow/builder/AgentListView.h"
#include "ui/workflow/builder/AgentWorkflowLibrary.h"
#include "workflow/builder/WorkflowLibraryCatalogue.h"
#include "workflow/engine/WorkflowViewModel.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QWidget>

#include <functional>
#include <memory>

class QBoxLayout;
class QLabel;
class QListView;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace corvane {
class HttpClient;
class WorkflowBrainDirectory;
} // namespace corvane

namespace corvane::ui {

class AgentTestPanel;

/// What the builder screen is made of: the services of its own view model and what its views use.
struct WorkflowBuilderServices
{
    WorkflowViewModel::Services model;
    std::shared_ptr<WorkflowBrainDirectory> brains;
    AlertService* alerts = nullptr;
    Clipboard* clipboard = nullptr;
    FileChooser* files = nullptr;
    std::function<QStringList()> tones;
    /// The library's host and the list the program ships.
    std::shared_ptr<HttpClient> http;
    WorkflowLibrarySource library;
    /// Receives the name of a workflow the user selects (the window's title).
    std::function<void(const QString&)> setTitle;
    /// Opens a web link of a test run's output.
    std::function<void(const QUrl&)> openUrl;
};

/// The sidebar's workflows, one row each, in the model's order; the selected one is marked.
class WorkflowListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role
    {
        DescriptionRole = Qt::UserRole + 1,
        CountTextRole,
        SelectedRole,
    };
    using QAbstractListModel::QAbstractListModel;
    void setWorkflows(const QList<Workflow>& workflows, std::optional<QUuid> selected);
    const Workflow& workflowAt(int row) const { return m_workflows.at(row); }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<Workflow> m_workflows;
    std::optional<QUuid> m_selected;
};

/// Draws a workflow's row: its name, its description cut to two lines (none when empty), its
/// agent count; the selected and the hovered row on the selection colour.
class WorkflowRowContent : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

/// The builder's left column: "Workflows" with import and create, every workflow, and "Browse
/// Library".
class WorkflowSidebarView : public QWidget
{
    Q_OBJECT
public:
    /// Its width beside the builder's card, and its height when it stands above it.
    static constexpr int columnWidth = 230;
    static constexpr int bandHeight = 210;

    WorkflowSidebarView(WorkflowViewModel& model, QWidget* parent = nullptr);
    QListView* list() const { return m_list; }
    int rowCount() const { return m_rows->rowCount(); }
    /// Where a row is drawn, in the list's viewport.
    QRect rowRect(int row) const;
    QAbstractButton* importButton() const { return m_import; }
    QAbstractButton* createButton() const { return m_create; }
    QAbstractButton* libraryButton() const { return m_library; }
    /// Shows the list again (after the model changed).
    void refresh();

Q_SIGNALS:
    void selectRequested(const corvane::Workflow& workflow);
    void deleteRequested(const corvane::Workflow& workflow);
    void importRequested();
    void createRequested();
    void libraryRequested();

private:
    WorkflowViewModel& m_model;
    QAbstractButton* m_import;
    QAbstractButton* m_create;
    QAbstractButton* m_library;
    QListView* m_list;
    WorkflowListModel* m_rows;
};

/// What the builder shows while no workflow is selected: the three ways to get one.
class EmptyWorkflowView : public QWidget
{
    Q_OBJECT
public:
    explicit EmptyWorkflowView(QWidget* parent = nullptr);
    QAbstractButton* importButton() const { return m_import; }
    QAbstractButton* createButton() const { return m_create; }
    QAbstractButton* libraryButton() const { return m_library; }

Q_SIGNALS:
    void importRequested();
    void createRequested();
    void libraryRequested();

protected:
    /// Each time it comes on screen the create tip may show on "Create New".
    void showEvent(QShowEvent* event) override;

private:
    QAbstractButton* m_import;
    QAbstractButton* m_create;
    QAbstractButton* m_library;
};

/// The workflow route's screen: the sidebar beside a card with the selected workflow's agents, or
/// the empty view. It owns its own view model, loads every time it is made and again when the
/// selected brain changes, and opens the builder's sheets and the library.
class WorkflowBuilderView : public QWidget
{
    Q_OBJECT
public:
    WorkflowBuilderView(WorkflowBuilderServices services, QString brainName, QWidget* parent = nullptr);
    ~WorkflowBuilderView() override;

    WorkflowViewModel& model() const { return *m_model; }
    WorkflowSidebarView* sidebar() const { return m_sidebar; }
    EmptyWorkflowView* emptyView() const { return m_empty; }
    /// The selected workflow's list, or none.
    AgentListView* agentList() const { return m_list; }
    /// The panel beside the open workflow that runs it on a test input.
    AgentTestPanel* testPanel() const { return m_test; }
    const ImportSheetTexts& importTexts() const { return *m_importTexts; }
    /// The sheet or library shown now, if any.
    NewWorkflowSheet* newSheet() const { return m_newSheet; }
    ImportJSONSheet* importSheet() const { return m_importSheet; }
    AgentWorkflowLibrary* library() const { return m_library; }

    /// The brain selected in the window changed: nothing is selected, the list reloads.
    void setSelectedBrainName(const QString& brainName);

    void showNewWorkflowSheet();
    void showImportSheet();
    void showLibrary();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    /// The workflow list beside the card where the agents keep their least column beside it, else
    /// above the card across the builder's width.
    void arrangePanes();
    /// The test panel beside the agents where both have room, else under them across the card's
    /// width: beside a column too narrow for them, the agents' cards ran under the panel.
    void arrangeTestPanel(int room);
    void modelChanged();
    void select(const Workflow& workflow);
    QCoro::Task<void> deleteWorkflow(Workflow workflow);
    QCoro::Task<void> reload(QString brainName);

    WorkflowBuilderServices m_services;
    std::unique_ptr<WorkflowViewModel> m_model;
    std::shared_ptr<ImportSheetTexts> m_importTexts;
    QString m_selectedBrain;
    WorkflowSidebarView* m_sidebar;
    QStackedWidget* m_card;
    EmptyWorkflowView* m_empty;
    QPointer<AgentListView> m_list;
    AgentTestPanel* m_test;
    QScrollArea* m_testHolder = nullptr;
    QBoxLayout* m_panes = nullptr;
    QBoxLayout* m_work = nullptr;
    QPointer<NewWorkflowSheet> m_newSheet;
    QPointer<ImportJSONSheet> m_importSheet;
    QPointer<AgentWorkflowLibrary> m_library;
};

} // namespace corvane::ui
