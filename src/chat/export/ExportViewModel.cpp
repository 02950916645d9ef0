/*
 * Runs an export for the sheet and turns its outcome into observable state. The chosen format
 * picks an exporter, a detached coroutine awaits it, and one closing step updates the state, opens
 * the file and emits the finishing signal. The coroutine holds the view model only through a
 * guarded pointer, so the sheet may close while an export runs. Desktop services are optional:
 * each one is tested before it is called.
 */
#include "chat/export/ExportViewModel.h"

#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "platform/AlertService.h"
#include "platform/Clipboard.h"

#include <QTimer>

namespace corvane::chat {

ExportViewModel::ExportViewModel(ExportSheetServices services, QObject* parent)
    : ObservableObject(parent)
    , selectedFileType(this, ExportType::pdf)
    , isDisabled(this, true)
    , isProcessing(this, false)
    , savedPath(this)
    , savedOpened(this, false)
    , revealFailed(this, false)
    , failure(this)
    , m_services(std::move(services))
{
    selectedFileType.set(ExportType::pdf);
    // Replaces the initial true of isDisabled with the value for PDF, which is false.
    canDisableTextEditor();
}

ExportViewModel::~ExportViewModel()
{
    // Running exports hold this token too; cancelling it makes them stop at their next check
    // instead of writing a file for a closed sheet.
    m_cancel.cancel();
}

void ExportViewModel::canDisableTextEditor()
{
    isDisabled.set(selectedFileType.get() == ExportType::keynote);
}

void ExportViewModel::exportFile(const QString& text, const QString& instruction, const QString& /*lastQuery*/)
{
    // Read once, so changing the selection during the export alters neither the log entry nor the
    // exporter.
    const ExportType type = selectedFileType.get();
    trackLog(QStringLiteral("Chat.Export"),
        UsageProperties { { QStringLiteral("info"), UsageValue(rawValue(type)) },
            { QStringLiteral("exportType"), UsageValue(rawValue(type)) } });
    std::shared_ptr<Exporter> exporter = exporterFor(type, m_services.environment);
    isProcessing.set(true);
    detach(runExport(QPointer(this), std::move(exporter), text, instruction, m_cancel), QStringLiteral("Chat export"));
}

// Static, with everything passed by value: the coroutine frame owns the exporter and the texts,
// and nothing in it depends on the view model still existing.
QCoro::Task<void> ExportViewModel::runExport(QPointer<ExportViewModel> self, std::shared_ptr<Exporter> exporter,
    QString text, QString instruction, CancelToken cancel)
{
    auto exporting = exporter->exportText(std::move(text), std::optional<QString>(std::move(instruction)), cancel);
    Result<QString> written = co_await std::move(exporting);
    // The view model may have been destroyed during the wait; its state must not be touched then,
    // and no signal is sent.
    if (!self) {
        co_return;
    }
    self->finish(written);
}

void ExportViewModel::finish(const Result<QString>& written)
{
    isProcessing.set(false);
    print(QStringLiteral("Export result: ") + (written ? QStringLiteral("a file") : QStringLiteral("no file")));
    if (!written) {
        // A cancelled export shows no alert and leaves savedPath and failure as they were, but the
        // signal below still reports its end with an empty path.
        if (written.error().code() != int(ExportError::Cancelled)) {
            if (m_services.alerts) {
                m_services.alerts->showError(QStringLiteral("The export failed"), written.error().message());
            }
            savedPath.set(QString());
            failure.set(written.error().message());
        }
        Q_EMIT exportFinished(QString());
        return;
    }
    failure.set(QString());
    // The sheet says where the file went whatever the desktop does with it: without an application
    // for it the user would otherwise see nothing happen.
    const bool opened = m_services.openFile && m_services.openFile(*written);
    if (!opened) {
        print("The exported file could not be opened");
    }
    // Both flags are set before the path, so code that reads them when the path changes finds the
    // values of this file.
    revealFailed.set(false);
    savedOpened.set(opened);
    savedPath.set(*written);
    Q_EMIT exportFinished(*written);
}

void ExportViewModel::showSavedInFileManager()
{
    if (savedPath.get().isEmpty()) {
        return;
    }
    const bool shown = m_services.revealFile && m_services.revealFile(savedPath.get());
    if (!shown) {
        print("No file manager showed the exported file");
    }
    revealFailed.set(!shown);
}

void ExportViewModel::copyLastMessage(const QString& message)
{
    if (!m_services.clipboard) {
        return;
    }
    if (Result<void> copied = m_services.clipboard->setText(message); !copied) {
        print("The reply was not copied: ", copied.error());
    }
}

void ExportViewModel::pasteData(const QString& message)
{
    // A timer, not a sleep: the window that had the user's text comes back meanwhile.
    QTimer::singleShot(pasteDelayMs, this, [this, message] {
        // Passing this as the timer's context drops the call if the view model is destroyed within
        // the delay. The message is captured by copy because the caller's reference may be gone by
        // then.
        if (m_services.pasteBack && m_services.pasteBack(message)) {
            return;
        }
        if (m_services.alerts) {
            m_services.alerts->showInfo(QStringLiteral("Pasting is unavailable"),
                QStringLiteral("This desktop does not let Corvane paste into other applications. Copy the reply and "
                               "paste it where you want it."));
        }
    });
}

} // namespace corvane::chat

#include "moc_ExportViewModel.cpp"
