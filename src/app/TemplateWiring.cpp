/*
 * Serves the template windows by forwarding each call to the services in the delegate's
 * environment. It keeps only a reference to the delegate and looks the services up when called, so
 * the delegate must outlive it. The constructor sets the presentation folder first, which is where
 * writeDeck's decks then go.
 */
#include "app/TemplateWiring.h"

#include "ai/engine/AIEngine.h"
#include "ai/engine/AIEntries.h"
#include "ai/factory/FeatureModelStorage.h"
#include "app/AppDelegate.h"
#include "brain/indexing/BrainPaths.h"
#include "platform/Clipboard.h"
#include "text/Edition.h"

#include <QDir>

namespace corvane {

ProgramTemplateServices::ProgramTemplateServices(AppDelegate& delegate)
    : m_delegate(delegate)
{
    const AppEnvironment& environment = delegate.environment();
    // Decks are exports of the program: they go beside the chats' and workflows' exports.
    environment.writingHost->setPresentationFolder(
        QDir(environment.brainPaths->getAppDirectory()).filePath(QStringLiteral("exports")));
}

QCoro::Task<Result<QString>> ProgramTemplateServices::complete(templates::TemplateRequest request)
{
    const std::shared_ptr<AIEntries> entries = m_delegate.environment().aiEntries;
    const AppEnvironment& environment = m_delegate.environment();
    // Built for each request, so a model chosen in the settings counts from the next request on.
    FeatureModelStorage storage(*environment.synced, environment.defaults.get(), isTovalo());
    // Only the utility feature gets the utility model; other features use the content model.
    const ModelPreference model = request.feature == templates::TemplateFeature::utility
        ? storage.getDefaultUtilityModel()
        : storage.getDefaultContentModel();
    // The frame holds the entries, so they stay while the request runs.
    auto asking = entries->engine().getCompletionDataAsync(
        model, request.prompt, request.temperature, request.type, request.tokens, request.title);
    Result<QString> reply = co_await std::move(asking);
    co_return reply;
}

Result<QString> ProgramTemplateServices::writeDeck(const QString& reply, const QString& title)
{
    return m_delegate.environment().writingHost->writePresentation(reply, title);
}

void ProgramTemplateServices::copyText(const QString& text)
{
    // With no clipboard the call does nothing, and a failed copy is not reported to the caller.
    if (const std::shared_ptr<Clipboard> clipboard = m_delegate.environment().platform.clipboard) {
        (void)clipboard->setText(text);
    }
}

void ProgramTemplateServices::insertIntoSource(const QString& text)
{
    m_delegate.environment().writingHost->pasteIntoSource(text);
}

KeyValueStore& ProgramTemplateServices::settings()
{
    // The reference points into the environment's settings object and is valid only as long as
    // that object lives.
    return *m_delegate.environment().defaults;
}

} // namespace corvane
