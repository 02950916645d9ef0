#include "ui/shell/TemplateWiring.h"

#include "ai/engine/AIEngine.h"
#include "ai/engine/AIEntries.h"
#include "ai/factory/FeatureModelStorage.h"
#include "brain/indexing/FilePathHub.h"
#include "desktop/ShellWritingHost.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UserDefaults.h"
#include "host/TemplateHost.h"
#include "platform/Clipboard.h"
#include "platform/desktop/PlatformServices.h"
#include "text/Edition.h"

#include <QDir>

namespace corvane {

ProgramTemplateServices::Services ProgramTemplateServices::over(const TemplateHost& host)
{
    return Services { host.aiEntries(), host.writingHost(), host.platform().clipboard, host.defaults(), host.synced(),
        QDir(host.brainPaths()->getAppDirectory()).filePath(QStringLiteral("exports")) };
}

ProgramTemplateServices::ProgramTemplateServices(Services services)
    : m_services(std::move(services))
{
    // Decks are exports of the program: they go beside the chats' and workflows' exports.
    m_services.host->setPresentationFolder(m_services.exportsFolder);
}

QCoro::Task<Result<QString>> ProgramTemplateServices::complete(templates::TemplateRequest request)
{
    const std::shared_ptr<AIEntries> entries = m_services.entries;
    FeatureModelStorage storage(*m_services.synced, m_services.defaults.get(), isTovalo());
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
    return m_services.host->writePresentation(reply, title);
}

void ProgramTemplateServices::copyText(const QString& text)
{
    if (const std::shared_ptr<Clipboard> clipboard = m_services.clipboard) {
        (void)clipboard->setText(text);
    }
}

void ProgramTemplateServices::insertIntoSource(const QString& text)
{
    m_services.host->pasteIntoSource(text);
}

KeyValueStore& ProgramTemplateServices::settings()
{
    return *m_services.defaults;
}

} // namespace corvane
