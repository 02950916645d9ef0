/*
 * Gathers what an export needs to run: a chat model that answers prompts, a PDF writer, a
 * presentation writer and an output folder. The three helpers are made once in the constructor and
 * lent by raw pointer through `environment()`, so nothing built from it may outlive them.
 * `sheetServices()` starts from that same environment, then changes the folder and adds what the
 * export sheet needs.
 */
#include "app/ExportWiring.h"

#include "ai/engine/AIEntries.h"
#include "ai/engine/Presentation.h"
#include "brain/indexing/FilePathHub.h"
#include "platform/AlertService.h"
#include "platform/Clipboard.h"
#include "platform/LanguageIdentifier.h"
#include "platform/desktop/LetterPdfWriter.h"
#include "redaction/BrainDirectory.h"

#include <QDir>
#include <QStandardPaths>

namespace corvane {

namespace {

/// The chat model the user chose for chats, asked as the writing commands ask it (temperature
/// 0.2, up to 8000 tokens); the request's user text is redacted by the provider under the
/// exported brain's setting.
class ChatExportModel final : public chat::ExportModel
{
public:
    ChatExportModel(std::shared_ptr<AIEntries> entries, std::function<ModelPreference()> chatModel)
        : m_entries(std::move(entries))
        , m_chatModel(std::move(chatModel))
    { }

    QCoro::Task<Result<QString>> complete(QString prompt, ActiveBrain brain, CancelToken cancel) override
    {
        if (!m_entries) {
            return failed();
        }
        // The model is looked up at each call, so a newly chosen chat model applies from the next
        // prompt on.
        return ask(
            m_entries, m_chatModel(), std::move(prompt), redactionScopeOf(brain.name, brain.id), std::move(cancel));
    }

private:
    static QCoro::Task<Result<QString>> failed()
    {
        co_return AppError(chat::exportErrorDomain, int(chat::ExportError::RenderFailed),
            QStringLiteral("No chat model is available."));
    }

    // Static with by-value parameters: the suspended coroutine keeps its own share of the entries
    // and does not touch this object.
    static QCoro::Task<Result<QString>> ask(
        std::shared_ptr<AIEntries> entries, ModelPreference model, QString prompt, QString scope, CancelToken cancel)
    {
        auto asking = entries->engine().getCompletionDataAsync(
            model, prompt, 0.2, QString(), 8000, QString(), std::move(scope));
        Result<QString> answer = co_await std::move(asking);
        // The token is read only once the reply is in, so cancelling does not cut the request
        // short; it replaces the result, even a failed one, with `Cancelled`.
        if (cancel.isCancelled()) {
            co_return AppError(chat::exportErrorDomain, int(chat::ExportError::Cancelled),
                QStringLiteral("The export was cancelled."));
        }
        co_return answer;
    }

    std::shared_ptr<AIEntries> m_entries;
    std::function<ModelPreference()> m_chatModel;
};

/// Presentations written as PowerPoint files by the program itself.
class PptxPresentationWriter final : public chat::PresentationWriter
{
public:
    bool isAvailable() const override { return true; }
    Result<int> writePresentation(const QString& slidesJson, const QString& title, const QString& path) override
    {
        return presentation::createPresentation(slidesJson, title, path);
    }
};

} // namespace

// The model is built from `m_services`, not from the moved-from parameter, so `m_services` must be
// declared before `m_model`.
ExportWiring::ExportWiring(Services services)
    : m_services(std::move(services))
    , m_model(std::make_unique<ChatExportModel>(m_services.entries, m_services.chatModel))
    , m_pdf(std::make_unique<LetterPdfWriter>())
    , m_presentations(std::make_unique<PptxPresentationWriter>())
{ }

ExportWiring::~ExportWiring() = default;

chat::ExportEnvironment ExportWiring::environment() const
{
    chat::ExportEnvironment exports;
    // Without an application directory the folder is left unset; joining onto an empty path would
    // give one relative to the working directory.
    if (const QString appDirectory = m_services.paths->getAppDirectory(); !appDirectory.isEmpty()) {
        exports.exportsFolder = QDir(appDirectory).filePath(QStringLiteral("exports"));
    }
    exports.model = m_model.get();
    exports.pdf = m_pdf.get();
    exports.presentations = m_presentations.get();
    exports.language = m_services.language.get();
    return exports;
}

QString ExportWiring::userExportsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt returns an empty string when it cannot determine the documents location; the home folder
    // then takes its place.
    return documents.isEmpty() ? QDir::homePath() : documents;
}

chat::ExportSheetServices ExportWiring::sheetServices() const
{
    chat::ExportSheetServices services;
    services.environment = environment();
    // What the user exports from a reply is theirs to find: their documents folder, not the
    // application folder the agent's and workflows' exports go to.
    services.environment.exportsFolder = userExportsFolder();
    services.clipboard = m_services.clipboard.get();
    services.alerts = m_services.alerts.get();
    services.pasteBack = m_services.pasteBack;
    return services;
}

} // namespace corvane
