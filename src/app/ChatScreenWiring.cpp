#include "app/ChatScreenWiring.h"

#include "app/AppDelegate.h"
#include "app/DynamicMenus.h"
#include "brain/BrainViewModel.h"
#include "chat/ViewModel.h"
#include "foundation/Tasks.h"
#include "vocabulary/AIProviderEnum.h"

#include <QPointer>

namespace corvane {

chat::ChatScreenServices chatScreenServices(AppDelegate& app)
{
    chat::ChatScreenServices services;
    services.session = &app.chatSession();
    services.threads = &app.chatThreads();
    services.defaults = app.environment().defaults.get();
    QPointer<AppDelegate> owner(&app);
    BrainViewModel* brains = app.brains();
    chat::BrainViewModelScreenBrains::Extras extras;
    extras.isOffline = [](const QString& provider) {
        return aiProvider::fromRaw(provider) == AIProviderEnum::corvaneOffline;
    };
    services.brains = std::make_shared<chat::BrainViewModelScreenBrains>(brains, std::move(extras));
    services.tones = [owner] {
        return owner && owner->dynamicMenus() ? owner->dynamicMenus()->tones() : QStringList();
    };
    services.savedSystemMessages = [owner] {
        return owner ? owner->systemMessageList() : QStringList();
    };
    // The saved instructions are those of the stored threads: an applied one is on its thread by
    // now, so the list is read again from there.
    services.setSavedSystemMessages = [owner](const QStringList&) {
        if (owner) {
            owner->fetchSystemMessages();
        }
    };
    QPointer<BrainViewModel> controller(brains);
    services.modelChoices = [controller] {
        QList<ModelPreference> models;
        if (controller) {
            for (const auto& [provider, ids] : controller->chatModelChoices()) {
                for (const QString& id : ids) {
                    models.append(ModelPreference { provider, id });
                }
            }
        }
        return models;
    };
    services.brainFileDroped = [controller](const QList<QUrl>& urls) {
        if (!controller) {
            return;
        }
        QStringList paths;
        for (const QUrl& url : urls) {
            if (url.isLocalFile()) {
                paths << url.toLocalFile();
            }
        }
        if (!paths.isEmpty()) {
            detach(controller->startIndexing(paths), QStringLiteral("indexing dropped files"));
        }
    };
    return services;
}

} // namespace corvane
