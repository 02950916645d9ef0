/*
 * Builds the side panel for trying out the selected workflow and keeps it in step with the shared
 * WorkflowViewModel. The model holds the run state and the output text; follow() reads both
 * whenever the model reports a change or the input is edited, and repaints the labels, button and
 * output from them. The two buttons start coroutines that hand work to the model and afterwards
 * only log a failure, so what the user sees of a run comes through follow(), not through the
 * coroutine's result. The brain list is separate: it is filled during construction and again on
 * each show event.
 */
#include "ui/workflow/builder/AgentTestPanel.h"

#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "ui/theme/IconTable.h"
#include "workflow/builder/WorkflowBrainDirectory.h"
#include "workflow/engine/WorkflowViewModel.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace corvane::ui {

AgentTestPanel::AgentTestPanel(
    WorkflowViewModel& model, WorkflowBrainDirectory* brains, std::function<void(const QUrl&)> openUrl, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_brains(brains)
    , m_openUrl(std::move(openUrl))
{
    setObjectName(QStringLiteral("agentTestPanel"));
    setFixedWidth(besideWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(20);
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Test Workflow"), this);
    QFont headline = title->font();
    headline.setBold(true);
    title->setFont(headline);
    header->addWidget(title);
    header->addStretch(1);
    m_running = new QLabel(QStringLiteral("Running"), this);
    m_running->setObjectName(QStringLiteral("runningLabel"));
    header->addWidget(m_running);
    layout->addLayout(header);
    m_import = new QPushButton(
        symbolIcon(QStringLiteral("square.and.arrow.down"), palette().color(QPalette::ButtonText), 14),
        QStringLiteral("Import JSON"), this);
    m_import->setObjectName(QStringLiteral("importSample"));
    layout->addWidget(m_import);

    auto* brainBox = new QGroupBox(QStringLiteral("Brain Selection"), this);
    auto* brainColumn = new QVBoxLayout(brainBox);
    m_brain = new QComboBox(brainBox);
    m_brain->setObjectName(QStringLiteral("testBrain"));
    // The picker is still empty here, so this first fill takes its selection from the model's
    // brain name instead of an earlier pick.
    refreshBrains();
    brainColumn->addWidget(m_brain);
    layout->addWidget(brainBox);

    auto* inputBox = new QGroupBox(QStringLiteral("Input"), this);
    auto* inputColumn = new QVBoxLayout(inputBox);
    m_input = new QPlainTextEdit(inputBox);
    m_input->setTabChangesFocus(true);
    m_input->setObjectName(QStringLiteral("testInput"));
    m_input->setFixedHeight(100);
    inputColumn->addWidget(m_input);
    layout->addWidget(inputBox);

    // Made without a caption: follow() sets the text and the enabled state, and its call at the
    // end of the constructor gives the first ones.
    m_run = new QPushButton(this);
    m_run->setObjectName(QStringLiteral("runTest"));
    layout->addWidget(m_run);

    auto* outputBox = new QGroupBox(QStringLiteral("Output"), this);
    auto* outputColumn = new QVBoxLayout(outputBox);
    m_output = new QTextBrowser(outputBox);
    m_output->setObjectName(QStringLiteral("testOutput"));
    m_output->setMaximumHeight(200);
    // The browser must not load a clicked link into itself and replace the output. With this off
    // it still emits anchorClicked, which the handler below filters by scheme.
    m_output->setOpenLinks(false);
    m_output->setTextInteractionFlags(Qt::TextBrowserInteraction);
    outputColumn->addWidget(m_output);
    layout->addWidget(outputBox);
    layout->addStretch(1);

    connect(m_output, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        // Model output names the link: only web addresses are opened from it.
        if ((url.scheme() == u"http" || url.scheme() == u"https") && m_openUrl) {
            m_openUrl(url);
        }
    });
    connect(m_input, &QPlainTextEdit::textChanged, this, &AgentTestPanel::follow);
    connect(&m_model, &WorkflowViewModel::changed, this, &AgentTestPanel::follow);
    connect(m_run, &QAbstractButton::clicked, this, [this] { detach(run(), QStringLiteral("Testing a workflow")); });
    connect(m_import, &QAbstractButton::clicked, this,
        [this] { detach(importSample(), QStringLiteral("Importing the sample")); });
    // Must stay last: it touches the input, the running label, the run button and the output, so
    // all of them have to exist by now.
    follow();
}

void AgentTestPanel::refreshBrains()
{
    // A panel that stays in its window meets brains made since it was built: the list is read
    // again each time it shows, keeping the brain that was picked.
    const QString picked = m_brain->count() > 0 ? m_brain->currentData().toString() : m_model.brainName();
    // Clearing drops the current entry, which is why the picked name is read first.
    m_brain->clear();
    // Without a brain directory the loop runs over an empty list and the picker stays empty.
    for (const WorkflowBrainChoice& choice : m_brains ? m_brains->brains() : QList<WorkflowBrainChoice>()) {
        m_brain->addItem(choice.name, choice.name);
        m_brain->setItemData(m_brain->count() - 1, choice.id, brainIdRole);
    }
    // The lookup compares the entries' default data, which is the name. If the name is no longer
    // listed, findData() gives -1 and the picker shows no selection rather than another brain.
    m_brain->setCurrentIndex(m_brain->findData(picked));
}

void AgentTestPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refreshBrains();
}

void AgentTestPanel::follow()
{
    // With no workflow selected, `shown` is empty. Two empty values compare equal, so repeated
    // calls without a selection do not clear the input again.
    const std::optional<Workflow>& selected = m_model.selectedWorkflow();
    const std::optional<QUuid> shown = selected ? std::optional<QUuid>(selected->id) : std::nullopt;
    if (shown != m_workflow) {
        // The input was typed for the workflow that was open: another one starts blank.
        m_workflow = shown;
        // Clearing a filled input emits textChanged, which calls follow() again from inside this
        // call. m_workflow already holds the new id by then, so the inner call skips this branch;
        // storing the id after the clear would make it enter here again.
        m_input->clear();
    }
    const bool running = m_model.isRunningTest();
    m_running->setVisible(running);
    m_run->setText(running ? QStringLiteral("Running Test...") : QStringLiteral("Run Test"));
    // Text of spaces alone counts as input here, since it is not trimmed. While a test runs the
    // button stays off, whatever is typed.
    m_run->setEnabled(!running && !m_input->toPlainText().isEmpty());
    // The whole text is rendered anew on each call, so the view needs no record of which part of a
    // growing output it has already shown.
    showOutput(m_output, m_model.previewText());
}

void AgentTestPanel::showOutput(QTextBrowser* browser, const QString& markdown)
{
    // The run writes one line per piece (a heading, then the agent's words); Markdown would join
    // lines that a single break parts into one paragraph, so each break is kept as a line break.
    QString kept = markdown;
    // Two spaces before a line break are Markdown's hard break: "Step 1\nDone" becomes "Step 1
    // \nDone" and shows as two lines. An empty line still parts paragraphs, since a line of two
    // spaces counts as blank.
    kept.replace(u'\n', QStringLiteral("  \n"));
    browser->document()->setMarkdown(
        kept, QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub | QTextDocument::MarkdownNoHTML));
}

QCoro::Task<void> AgentTestPanel::run()
{
    // The brain goes by its id too: a run's model calls are redacted under that brain's own setting,
    // which a name alone cannot find for a brain called "default" or two brains of one name.
    const QUuid brainId = m_brain->currentData(brainIdRole).toUuid();
    // With no entry selected, the id role yields a null QUuid, passed on as "no id", and the name
    // is an empty string.
    auto running = m_model.runTest(m_input->toPlainText(), m_brain->currentData().toString(),
        brainId.isNull() ? std::nullopt : std::optional<QUuid>(brainId));
    // After this wait only the local result is read and no member is touched, so the coroutine
    // needs no QPointer guard, unlike WorkflowCard::importWorkflow(). Code added below that uses a
    // widget would need one.
    Result<AgentOutput> outcome = co_await std::move(running);
    if (!outcome) {
        print("Workflow test failed: ", outcome.error().domain(), " ", outcome.error().code());
    }
}

QCoro::Task<void> AgentTestPanel::importSample()
{
    print("Importing JSON");
    auto importing = m_model.importWorkflowFromJSON(sampleWorkflow());
    Result<Workflow> imported = co_await std::move(importing);
    if (!imported) {
        print("Error importing JSON: ", imported.error().domain(), " ", imported.error().code());
    }
}

QString AgentTestPanel::sampleWorkflow()
{
    // The two agents form a chain: order 0 takes the "initial" input and order 1 takes its input
    // from "previousAgent". The raw string keeps the JSON quotes unescaped.
    return QString::fromUtf8(R"json({
  "name": "Summarize Brain Files",
  "desc": "Summarizes the given brain file(s)",
  "agents": [
    {"name": "Read Raw Brain Files", "description": "Read Raw Brain Files", "instructions": "",
     "inputSource": "initial", "tool": "Duzev Arizi", "order": 0,
     "actions": [{"name": "Summarize", "type": "Read Brain Files", "description": "Read brain files",
                  "configuration": "", "executionOrder": 0, "filters": []}]},
    {"name": "AI Agent to Summarize", "description": "AI Agent to Summarize",
     "instructions": "Summarize the given content", "inputSource": "previousAgent", "tool": "AI", "order": 1,
     "actions": [{"name": "Process", "type": "Process", "description": "Process the input",
                  "configuration": "", "executionOrder": 0, "filters": []}]}
  ]
})json");
}

} // namespace corvane::ui

#include "moc_AgentTestPanel.cpp"
