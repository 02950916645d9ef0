#pragma once

#include "workflow/WorkflowModel.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTextBrowser;

namespace corvane {
class WorkflowBrainDirectory;
class WorkflowViewModel;
} // namespace corvane

namespace corvane::ui {

/// A narrow panel to try the selected workflow: a brain, a test input, "Run Test", and the run's
/// growing output rendered as Markdown (raw HTML shown as text). "Import JSON" adds the sample
/// workflow "Summarize Brain Files".
class AgentTestPanel : public QWidget
{
    Q_OBJECT
public:
    /// Its width beside the agents.
    static constexpr int besideWidth = 300;
    /// `openUrl` opens a link of the output; only http and https links reach it.
    AgentTestPanel(WorkflowViewModel& model, WorkflowBrainDirectory* brains, std::function<void(const QUrl&)> openUrl,
        QWidget* parent = nullptr);

    QComboBox* brainPicker() const { return m_brain; }
    QPlainTextEdit* inputField() const { return m_input; }
    QPushButton* runButton() const { return m_run; }
    QPushButton* importButton() const { return m_import; }
    QLabel* runningLabel() const { return m_running; }
    QTextBrowser* output() const { return m_output; }

    /// The sample workflow's exchange text.
    static QString sampleWorkflow();
    /// Shows run output: Markdown, with raw HTML kept as text.
    static void showOutput(QTextBrowser* browser, const QString& markdown);

    /// Where each brain picker entry keeps the brain's id (the entry's data is its name).
    static constexpr int brainIdRole = Qt::UserRole + 1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refreshBrains();
    void follow();
    QCoro::Task<void> run();
    QCoro::Task<void> importSample();

    WorkflowViewModel& m_model;
    WorkflowBrainDirectory* m_brains;
    std::function<void(const QUrl&)> m_openUrl;
    QComboBox* m_brain;
    QPlainTextEdit* m_input;
    QPushButton* m_run;
    QPushButton* m_import;
    QLabel* m_running;
    QTextBrowser* m_output;
    /// The workflow the input was typed for.
    std::optional<QUuid> m_workflow;
};

} // namespace corvane::ui
