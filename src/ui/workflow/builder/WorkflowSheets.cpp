/*
 * Provides the builder's dialogs: creating and editing a workflow's texts, importing and exporting
 * JSON, and entering a key with its value. BuilderSheet supplies the frame, the close button and
 * the Ctrl+Return shortcut, and the others fill its body. Storing and importing run as detached
 * coroutines that set m_busy, lock the controls through updateState and wait for the model. As a
 * sheet can be closed during that wait, they check a QPointer to themselves before touching a
 * widget. Success closes the sheet; failure leaves it open with the message in its error line.
 */
#include "ui/workflow/builder/WorkflowSheets.h"

#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "platform/AlertService.h"
#include "platform/Clipboard.h"
#include "platform/FileChooser.h"
#include "ui/kit/AddNewButtonLumeno.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/Headings.h"
#include "ui/kit/IconButtons.h"
#include "ui/kit/LumenoMainButton.h"
#include "ui/theme/NamedColors.h"
#include "ui/workflow/builder/BuilderControls.h"
#include "workflow/WorkflowCodec.h"
#include "workflow/builder/AgentEditorState.h"
#include "workflow/engine/WorkflowViewModel.h"

#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QSaveFile>
#include <QShortcut>
#include <QVBoxLayout>

namespace corvane::ui {

namespace workflow_sheets_detail {

QProgressBar* makeBusyIndicator(QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    // Equal ends of the range make the bar show endless motion instead of a percentage, since the
    // length of the work is not known.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(48, 8);
    bar->setVisible(false);
    return bar;
}

// The line starts hidden and takes no room in the sheet until showError gives it a text.
QLabel* makeErrorLine(QWidget* parent)
{
    auto* line = new QLabel(parent);
    line->setObjectName(QStringLiteral("sheetError"));
    // Messages come from elsewhere and may hold angle brackets; as plain text they are shown as
    // they are, not read as markup.
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, QColor(Qt::red));
    line->setPalette(palette);
    line->setVisible(false);
    return line;
}

// No value clears the line and hides it. A value shows it, so callers pass nullopt, not an empty
// string, to take an error away.
void showError(QLabel* line, const std::optional<QString>& text)
{
    line->setText(text.value_or(QString()));
    line->setVisible(text.has_value());
}

// Sets a caption over a field. The field becomes a child of the returned group and is destroyed
// with it, whatever parent it was made with.
QWidget* labelled(const QString& label, QWidget* field, QWidget* parent)
{
    auto* group = new QWidget(parent);
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new CorvaneText(label, TextStyleType::regularText, 12, AssetColor::activeTextLumeno(), 1, group));
    field->setParent(group);
    column->addWidget(field);
    return group;
}

// With a middle widget, a stretch on each side keeps it between the outer two; with null there, a
// single stretch pushes left and right apart. The row has no parent until the caller adds it to a
// layout.
QHBoxLayout* buttonRow(QWidget* left, QWidget* middle, QWidget* right)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    row->addWidget(left);
    row->addStretch(1);
    if (middle) {
        row->addWidget(middle);
        row->addStretch(1);
    }
    row->addWidget(right);
    return row;
}

/// The event of a failure carries what kind of failure it was, never its text, which may quote a
/// path or a name.
UsageProperties errorProperties(const AppError& error)
{
    return { { QStringLiteral("domain"), error.domain() }, { QStringLiteral("code"), qint64(error.code()) } };
}

} // namespace workflow_sheets_detail

using namespace workflow_sheets_detail;

// Builds the title row, the line below it and an empty body for the subclass to fill. The width is
// fixed, while the height follows the content.
BuilderSheet::BuilderSheet(const QString& title, int width, QWidget* parent)
    : QDialog(parent)
{
    // Blocks the window the sheet belongs to and leaves the program's other windows usable.
    setWindowModality(Qt::WindowModal);
    setWindowTitle(title);
    setFixedWidth(width);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(15);
    auto* header = new QHBoxLayout;
    m_title = makeKitText(KitTextStyle::header, title, this);
    m_title->setObjectName(QStringLiteral("sheetTitle"));
    header->addWidget(m_title);
    header->addStretch(1);
    auto* close = new CloseButton(AssetColor::dimHeaderTextLumeno(), 15, this);
    // ImportJSONSheet finds the button by this name to give it another action, so the two have to
    // change together.
    close->setObjectName(QStringLiteral("sheetClose"));
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);
    header->addWidget(close);
    layout->addLayout(header);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);
    m_body = new QVBoxLayout;
    m_body->setSpacing(15);
    layout->addLayout(m_body);
}

// Ctrl+Return clicks the button, so it runs the same handler as the mouse. A disabled button is
// left alone, which keeps the keys from starting a second run while one is busy. Call it once per
// sheet: two shortcuts on the same keys are ambiguous, and neither would be activated.
void BuilderSheet::setPrimary(QAbstractButton* button)
{
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
    QPointer<QAbstractButton> target(button);
    connect(shortcut, &QShortcut::activated, this, [target] {
        if (target && target->isEnabled()) {
            target->click();
        }
    });
}

// The common form for creating and editing: the subclass gives the title, the button's text and
// the workflow whose texts are shown, and stores the result in submit.
WorkflowTextsSheet::WorkflowTextsSheet(
    const QString& title, const QString& action, const Workflow& shown, QWidget* parent)
    : BuilderSheet(title, 400, parent)
{
    m_name = makeBuilderLine(QStringLiteral("workflowName"), QStringLiteral("Enter workflow name"), this);
    m_name->setText(shown.name);
    m_description = makeBuilderEditor(QStringLiteral("workflowDescription"), shown.description, 100, this);
    body()->addWidget(labelled(QStringLiteral("Name"), m_name, this));
    body()->addWidget(labelled(QStringLiteral("Description"), m_description, this));
    m_error = makeErrorLine(this);
    body()->addWidget(m_error);
    m_cancel = new TextButtonLumenoView(QStringLiteral("Cancel"), {}, true, this);
    m_progress = makeBusyIndicator(this);
    m_primary = new LumenoMainButton(action, this);
    m_primary->setObjectName(QStringLiteral("primaryButton"));
    body()->addLayout(buttonRow(m_cancel, m_progress, m_primary));
    setPrimary(m_primary);
    connect(m_cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_name, &QLineEdit::textChanged, this, &WorkflowTextsSheet::updateState);
    connect(
        m_primary, &QAbstractButton::clicked, this, [this] { detach(run(), QStringLiteral("Storing a workflow")); });
    // Comes last, as it reads the name and sets the buttons and the bar, which must all exist. It
    // also settles whether the main button starts enabled.
    updateState();
}

// Derives the state of all controls from m_busy and the name, so whoever changes m_busy has to
// call it afterwards.
void WorkflowTextsSheet::updateState()
{
    // A name that trims to nothing, such as three spaces, keeps the button off. The description
    // may be empty.
    m_primary->setEnabled(!trimBlanks(m_name->text()).isEmpty() && !m_busy);
    m_name->setEnabled(!m_busy);
    m_description->setEnabled(!m_busy);
    m_cancel->setEnabled(!m_busy);
    m_progress->setVisible(m_busy);
}

// Runs one attempt: clears the last error, locks the form, lets submit store the texts and then
// either closes the sheet or unlocks it.
QCoro::Task<void> WorkflowTextsSheet::run()
{
    QPointer<WorkflowTextsSheet> self(this);
    m_busy = true;
    showError(m_error, std::nullopt);
    updateState();
    // Both texts are read into strings here, before the wait, so submit does not depend on the
    // fields afterwards.
    auto submitting = submit(m_name->text(), m_description->toPlainText());
    Result<void> stored = co_await std::move(submitting);
    // Cancel is disabled during the wait but the header's close button is not, so the sheet may be
    // gone by now. The storing has finished all the same; only the widgets must not be touched.
    if (!self) {
        co_return;
    }
    // Unlocked before the result is looked at, so that after a failure the user can correct the
    // texts and try again.
    m_busy = false;
    updateState();
    if (!stored) {
        showError(m_error, stored.error().message());
        co_return;
    }
    accept();
}

// Hands the form a default Workflow, as there is nothing to show yet.
NewWorkflowSheet::NewWorkflowSheet(WorkflowViewModel& model, QWidget* parent)
    : WorkflowTextsSheet(QStringLiteral("New Workflow"), QStringLiteral("Create Workflow"), Workflow(), parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("newWorkflowSheet"));
}

// Stores the trimmed texts and reports the outcome to run. After the wait it uses only its local
// result, so it needs no check that the sheet still exists.
QCoro::Task<Result<void>> NewWorkflowSheet::submit(QString name, QString description)
{
    auto creating = m_model.createWorkflow(trimBlanks(name), trimBlanks(description));
    Result<Workflow> created = co_await std::move(creating);
    if (!created) {
        trackLog(QStringLiteral("Create.Workflow.Error"), errorProperties(created.error()));
        co_return created.error();
    }
    trackLog(QStringLiteral("Create.Workflow"));
    co_return Result<void>();
}

// Of the workflow only the id is kept, to name it in the update; its texts go into the form's
// fields.
EditWorkflowSheet::EditWorkflowSheet(WorkflowViewModel& model, Workflow workflow, QWidget* parent)
    : WorkflowTextsSheet(QStringLiteral("Edit Workflow"), QStringLiteral("Update Workflow"), workflow, parent)
    , m_model(model)
    , m_id(workflow.id)
{
    setObjectName(QStringLiteral("editWorkflowSheet"));
}

// The signal goes out before run closes the sheet. If the sheet was closed during the wait, the
// change is stored but no signal is sent.
QCoro::Task<Result<void>> EditWorkflowSheet::submit(QString name, QString description)
{
    QPointer<EditWorkflowSheet> self(this);
    auto updating = m_model.updateWorkflow(m_id, name, description);
    Result<void> done = co_await std::move(updating);
    // Only now: a name shown before the store took it would be a name the workflow never had.
    if (done && self) {
        Q_EMIT updated(name, description);
    }
    co_return done;
}

// Opens with the text and the error that the shared texts hold from last time, so a failed or
// cancelled import can be taken up again.
ImportJSONSheet::ImportJSONSheet(WorkflowViewModel& model, std::shared_ptr<ImportSheetTexts> texts, QWidget* parent)
    : BuilderSheet(QStringLiteral("Import Workflow"), 600, parent)
    , m_model(model)
    , m_texts(std::move(texts))
{
    setObjectName(QStringLiteral("importWorkflowSheet"));
    body()->addWidget(makeKitText(KitTextStyle::regular, QStringLiteral("Paste your workflow JSON here:"), this));
    m_text = makeBuilderEditor(QStringLiteral("jsonText"), m_texts->jsonText, 300, this);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    body()->addWidget(m_text);
    m_error = makeErrorLine(this);
    showError(m_error, m_texts->importError);
    body()->addWidget(m_error);
    m_cancel = new TextButtonLumenoView(QStringLiteral("Cancel"), {}, true, this);
    m_progress = makeBusyIndicator(this);
    AddNewButtonLumeno::Options look;
    look.backgroundColor = AssetColor::activeTextLumeno();
    auto* import = new AddNewButtonLumeno(QStringLiteral("Import"), look, this);
    import->setObjectName(QStringLiteral("primaryButton"));
    import->setFixedWidth(120);
    m_import = import;
    body()->addLayout(buttonRow(m_cancel, m_progress, m_import));
    setPrimary(m_import);
    // Each edit goes into the shared texts at once, so closing the sheet has nothing left to save.
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] { m_texts->jsonText = m_text->toPlainText(); });
    connect(m_cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    // The close mark discards the text; "Cancel" keeps it for the next opening.
    if (auto* close = findChild<QAbstractButton*>(QStringLiteral("sheetClose"))) {
        // Removes the connection to reject made in BuilderSheet. With it in place, the sheet would
        // be rejected before the text is cleared, and then a second time.
        disconnect(close, nullptr, this, nullptr);
        connect(close, &QAbstractButton::clicked, this, [this] {
            m_texts->jsonText.clear();
            reject();
        });
    }
    connect(m_import, &QAbstractButton::clicked, this, [this] {
        // Turns away a second start while an import is running, in addition to the disabled
        // button.
        if (!m_busy) {
            detach(importText(), QStringLiteral("Importing a workflow"));
        }
    });
    updateState();
}

// Unlike in the texts sheet, the main button does not depend on the content: an empty text can be
// submitted, and the import's own result decides.
void ImportJSONSheet::updateState()
{
    m_cancel->setEnabled(!m_busy);
    m_import->setEnabled(!m_busy);
    m_progress->setVisible(m_busy);
}

// Imports the text and records the outcome in the shared texts first, then in the widgets if the
// sheet is still there.
QCoro::Task<void> ImportJSONSheet::importText()
{
    QPointer<ImportJSONSheet> self(this);
    m_busy = true;
    m_texts->importError.reset();
    showError(m_error, std::nullopt);
    updateState();
    // The coroutine's own share keeps the texts alive even if the sheet and its owner go during
    // the wait. A failure after closing is thus still recorded and shown at the next opening.
    std::shared_ptr<ImportSheetTexts> texts = m_texts;
    auto importing = m_model.importWorkflowFromJSON(m_texts->jsonText);
    Result<Workflow> imported = co_await std::move(importing);
    if (!imported) {
        print("Error JSON", imported.error().domain(), imported.error().code());
        texts->importError = imported.error().message();
    } else {
        trackLog(QStringLiteral("Workflow Imported"));
        // Imported text is dropped so that the next opening starts empty; a failed one stays for
        // correction.
        texts->jsonText.clear();
    }
    if (!self) {
        co_return;
    }
    m_busy = false;
    updateState();
    if (!imported) {
        showError(m_error, texts->importError);
        co_return;
    }
    accept();
}

// Shows the JSON for reading only. Saving and copying both use m_json, not the editor's content,
// and neither closes the sheet.
ExportWorkflowSheet::ExportWorkflowSheet(QString jsonText, QString workflowName, Services services, QWidget* parent)
    : BuilderSheet(QStringLiteral("Export Workflow"), 600, parent)
    , m_json(std::move(jsonText))
    , m_name(std::move(workflowName))
    , m_services(services)
{
    setObjectName(QStringLiteral("exportWorkflowSheet"));
    m_text = new QPlainTextEdit(this);
    // Tab moves on to the buttons instead of being caught by the editor.
    m_text->setTabChangesFocus(true);
    m_text->setObjectName(QStringLiteral("jsonText"));
    m_text->setPlainText(m_json);
    m_text->setReadOnly(true);
    m_text->setMinimumHeight(300);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    body()->addWidget(m_text);
    m_note = new QLabel(QStringLiteral("Credential values (API keys, tokens, authorization headers) are replaced by ")
            + WorkflowCodec::secretPlaceholder + QStringLiteral("; enter them again after importing."),
        this);
    m_note->setObjectName(QStringLiteral("secretNote"));
    m_note->setTextFormat(Qt::PlainText);
    m_note->setWordWrap(true);
    // The note appears only if the JSON really contains the placeholder, so an export without
    // replaced values does not ask for anything to be entered again.
    m_note->setVisible(m_json.contains(WorkflowCodec::secretPlaceholder));
    body()->addWidget(m_note);
    auto* closeButton = new TextButtonLumenoView(QStringLiteral("Close"), {}, true, this);
    m_download = new LumenoMainButton(QStringLiteral("Download"), this);
    m_download->setObjectName(QStringLiteral("downloadButton"));
    m_download->setEnabled(!m_json.isEmpty());
    m_copy = new LumenoMainButton(QStringLiteral("Copy to Clipboard"), this);
    m_copy->setObjectName(QStringLiteral("copyButton"));
    auto* row = new QHBoxLayout;
    row->addWidget(closeButton);
    row->addStretch(1);
    row->addWidget(m_download);
    row->addWidget(m_copy);
    body()->addLayout(row);
    setPrimary(m_download);
    connect(closeButton, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_download, &QAbstractButton::clicked, this,
        [this] { detach(download(), QStringLiteral("Saving a workflow")); });
    // Without a clipboard the click does nothing. A failed copy is reported if there is an alert
    // service.
    connect(m_copy, &QAbstractButton::clicked, this, [this] {
        if (!m_services.clipboard) {
            return;
        }
        if (Result<void> copied = m_services.clipboard->setText(m_json); !copied && m_services.alerts) {
            m_services.alerts->showError(QStringLiteral("The workflow was not copied"), copied.error().message());
        }
    });
}

// Asks for a place and writes the JSON there. The bytes and the alert service are taken into
// locals beforehand, so nothing after the wait reads a member and the sheet may close while the
// file dialog is open.
QCoro::Task<void> ExportWorkflowSheet::download()
{
    if (m_json.isEmpty() || !m_services.files) {
        co_return;
    }
    const QByteArray data = m_json.toUtf8();
    QPointer<AlertService> alerts = m_services.alerts;
    FileChoiceRequest request;
    request.kind = FileChoiceKind::SaveFile;
    request.allowsMultiple = false;
    // A workflow named Report is offered as Report.json.
    request.proposedName = m_name + QStringLiteral(".json");
    request.nameFilters = { QStringLiteral("JSON (*.json)") };
    auto choosing = m_services.files->choose(request);
    const QStringList chosen = co_await std::move(choosing);
    // An empty answer means that no file was chosen; that is no error and ends quietly.
    if (chosen.isEmpty()) {
        co_return;
    }
    QSaveFile file(chosen.first());
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failure on the way
    // leaves an existing file as it was. The && order skips commit after a short write. The size
    // compared is in UTF-8 bytes, not characters: "é" counts as two.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
    if (!written) {
        print("Error saving file: ", int(file.error()));
        if (alerts) {
            alerts->showError(QStringLiteral("The workflow was not saved"), file.errorString());
        }
    }
}

// Asks for one pair and hands it to the callback, trimmed, before closing. The sheet stores
// nothing itself, and an empty callback is allowed.
AddKeyValueSheet::AddKeyValueSheet(
    const QString& title, std::function<void(QString key, QString value)> onSave, QWidget* parent)
    : BuilderSheet(title, 300, parent)
    , m_onSave(std::move(onSave))
{
    setObjectName(QStringLiteral("keyValueSheet"));
    m_key = makeBuilderLine(QStringLiteral("keyField"), QStringLiteral("Key"), this);
    m_value = makeBuilderLine(QStringLiteral("valueField"), QStringLiteral("Value"), this);
    body()->addWidget(m_key);
    body()->addWidget(m_value);
    m_error = makeErrorLine(this);
    body()->addWidget(m_error);
    auto* cancel = new TextButtonLumenoView(QStringLiteral("Cancel"), {}, true, this);
    m_add = new LumenoMainButton(QStringLiteral("Add"), this);
    m_add->setObjectName(QStringLiteral("primaryButton"));
    body()->addLayout(buttonRow(cancel, nullptr, m_add));
    setPrimary(m_add);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_key, &QLineEdit::textChanged, this, &AddKeyValueSheet::updateState);
    connect(m_value, &QLineEdit::textChanged, this, &AddKeyValueSheet::updateState);
    connect(m_add, &QAbstractButton::clicked, this, [this] {
        // Trims and tests exactly as updateState does, so what is passed on is the same pair that
        // enabled the button.
        const QString key = trimBlanks(m_key->text());
        const QString value = trimBlanks(m_value->text());
        if (!AgentEditorState::isSendablePair(key, value)) {
            return;
        }
        if (m_onSave) {
            m_onSave(key, value);
        }
        accept();
    });
    updateState();
}

// Runs at each edit of either field and judges the trimmed pair. The error line needs a key as
// well as a refused pair, so a newly opened sheet has a disabled button but no complaint.
void AddKeyValueSheet::updateState()
{
    const QString key = trimBlanks(m_key->text());
    const bool sendable = AgentEditorState::isSendablePair(key, trimBlanks(m_value->text()));
    m_add->setEnabled(sendable);
    showError(m_error,
        !key.isEmpty() && !sendable ? std::optional<QString>(QStringLiteral("Keys and values cannot hold line breaks"))
                                    : std::nullopt);
}

} // namespace corvane::ui

#include "moc_WorkflowSheets.cpp"
