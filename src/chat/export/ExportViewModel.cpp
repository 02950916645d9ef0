#include "chat/export/ExportViewModel.h"

#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "platform/AlertService.h"
#include "platform/Clipboard.h"

#include <QDir>
#include <QTimer>

namespace corvane::chat {

ExportViewModel::ExportViewModel(ExportSheetServices services, QObject* parent)
    : ObservableObject(parent)
    , selectedFileType(this, ExportType::pdf)
    , isDisabled(this, true)
    , isProcessing(this, false)
    , m_services(std::move(services))
{
    selectedFileType.set(ExportType::pdf);
    canDisableTextEditor();
}

ExportViewModel::~ExportViewModel()
{
    m_cancel.cancel();
}

void ExportViewModel::canDisableTextEditor()
{
    isDisabled.set(selectedFileType.get() == ExportType::keynote);
}

void ExportViewModel::exportFile(const QString& text, const QString& instruction, const QString& /*lastQuery*/)
{
    const ExportType type = selectedFileType.get();
    trackLog(QStringLiteral("Chat.Export"),
        UsageProperties { { QStringLiteral("info"), UsageValue(rawValue(type)) },
            { QStringLiteral("exportType"), UsageValue(rawValue(type)) } });
    std::shared_ptr<Exporter> exporter = exporterFor(type, m_services.environment);
    isProcessing.set(true);
    detach(runExport(QPointer(this), std::move(exporter), text, instruction, m_cancel), QStringLiteral("Chat export"));
}

QCoro::Task<void> ExportViewModel::runExport(QPointer<ExportViewModel> self, std::shared_ptr<Exporter> exporter,
    QString text, QString instruction, CancelToken cancel)
{
    auto exporting = exporter->exportText(std::move(text), std::optional<QString>(std::move(instruction)), cancel);
    Result<QString> written = co_await std::move(exporting);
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
        if (m_services.alerts && written.error().code() != int(ExportError::Cancelled)) {
            m_services.alerts->showError(QStringLiteral("The export failed"), written.error().message());
        }
        Q_EMIT exportFinished(QString());
        return;
    }
    if (m_services.openFile && !m_services.openFile(*written)) {
        print("The exported file could not be opened");
        // Without an application for the file the user would see nothing happen: say where it is.
        if (m_services.alerts) {
            m_services.alerts->showInfo(QStringLiteral("Export saved"),
                QStringLiteral("No application on this computer opens it. The file is saved as ")
                    + QDir::toNativeSeparators(*written) + u'.');
        }
    }
    Q_EMIT exportFinished(*written);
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
