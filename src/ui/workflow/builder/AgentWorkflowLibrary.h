#pragma once

#include "workflow/builder/WorkflowLibraryCatalogue.h"

#include <QCoro/QCoroTask>
#include <QDialog>

#include <memory>

class QGridLayout;
class QLabel;
class QLineEdit;
class QStackedWidget;

namespace corvane {
class HttpClient;
class WorkflowViewModel;
} // namespace corvane

namespace corvane::ui {

/// One ready-made workflow of the library: its name, description and agent count, and "ADD",
/// which imports it once and closes the library ("ADDED" once the user has it).
class WorkflowCard : public QWidget
{
    Q_OBJECT
public:
    WorkflowCard(WorkflowLibraryEntry entry, WorkflowViewModel& model, QWidget* parent = nullptr);
    const WorkflowLibraryEntry& entry() const { return m_entry; }
    QAbstractButton* addButton() const { return m_add; }
    bool isImporting() const { return m_importing; }
    /// A workflow of the same name is already among the user's: "ADD" stands disabled as "ADDED".
    bool isAdded() const;

Q_SIGNALS:
    void imported();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<void> importWorkflow();

    WorkflowLibraryEntry m_entry;
    WorkflowViewModel& m_model;
    QAbstractButton* m_add;
    bool m_importing = false;
    bool m_hovered = false;
};

/// The library of ready-made workflows: loaded from the download host each time it opens (the
/// shipped list when that fails), filtered by a search text, three cards a row.
class AgentWorkflowLibrary : public QDialog
{
    Q_OBJECT
public:
    AgentWorkflowLibrary(
        WorkflowViewModel& model, std::shared_ptr<HttpClient> http, WorkflowLibrarySource source, QWidget* parent);
    QLineEdit* searchField() const { return m_search; }
    bool isLoading() const { return m_loading; }
    QList<WorkflowCard*> cards() const { return m_cards; }

private:
    QCoro::Task<void> load();
    void showCards();

    WorkflowViewModel& m_model;
    std::shared_ptr<HttpClient> m_http;
    WorkflowLibrarySource m_source;
    QList<WorkflowLibraryEntry> m_entries;
    bool m_loading = false;
    QLineEdit* m_search;
    QStackedWidget* m_faces;
    QWidget* m_grid;
    QGridLayout* m_gridLayout;
    QList<WorkflowCard*> m_cards;
};

} // namespace corvane::ui
