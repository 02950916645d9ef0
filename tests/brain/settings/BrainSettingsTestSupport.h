/*
 * Provides the world the settings tests run in: two object stores in a temporary directory, a view
 * model over them, and services whose answers come from public members. Most callbacks capture the
 * fixture and read those members when called, so a test can change its script after the controller
 * exists. Usage events go to a log installed for the whole process, which the destructor removes
 * again. The object is captured by address, so it must stay in place and outlive the controllers
 * built from its services.
 */
#pragma once

#include "brain/BrainViewModel.h"
#include "brain/settings/BrainSettingsController.h"
#include "foundation/UsageLog.h"
#include "store/ObjectStore.h"
#include "store/Relationships.h"
#include "store/StoreSchemas.h"
#include "vocabulary/AIProviderEnum.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

namespace corvane::brainsettingstest {

/// A brain controller over temporary stores, with scripted model lists, preferences and on-device
/// engine, and the usage events it reports.
class SettingsFixture
{
public:
    // The members are ready before this body runs, so the view model can be given the addresses of
    // both stores.
    SettingsFixture()
    {
        QDir().mkpath(brainsDirectory());
        BrainViewModelServices& s = brainServices;
        s.store = &main;
        s.chatStore = &chat;
        s.brainsDirectory = brainsDirectory();
        s.embeddingModel = ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("text-embedding-3-small") };
        // The lists are built anew at each request, so a later change to offlineInstalled is seen.
        s.modelLists = [this] {
            return listSources();
        };
        brains = std::make_unique<BrainViewModel>(s);
        installUsageLog(std::make_shared<UsageLog>([] { return true; },
            [this](const QString& name, const UsageProperties& properties) {
                events.append({ name, properties });
            }));
    }
    // The installed log calls back into this object and appends to events, so it has to go before
    // the members are destroyed.
    ~SettingsFixture() { installUsageLog(nullptr); }

    /// The brain controller again, now with an indexing pipeline.
    void useIndexing(std::shared_ptr<IndexingRunServices> indexing)
    {
        brainServices.indexing = std::move(indexing);
        brains = std::make_unique<BrainViewModel>(brainServices);
    }

    QString brainsDirectory() const { return dir.path() + QStringLiteral("/brains"); }

    ModelListSources listSources() const
    {
        ModelListSources sources;
        sources.openAIKeyKnown = true;
        sources.offlineCorvaneAllowed = offlineInstalled;
        sources.availableChatModels = [](AIProviderEnum provider) -> QStringList {
            switch (provider) {
            case AIProviderEnum::openAI:
                return { QStringLiteral("gpt-4o"), QStringLiteral("gpt-4o-mini") };
            case AIProviderEnum::claude:
                return { QStringLiteral("claude-sonnet") };
            case AIProviderEnum::corvaneOffline:
                // The order matters: tests expect the first entry, qwen-1.5b, when no usable
                // recommendation exists.
                return { QStringLiteral("qwen-1.5b"), QStringLiteral("llama-3b") };
            default:
                return {};
            }
        };
        sources.embeddingModels = [](AIProviderEnum provider) -> QStringList {
            if (provider == AIProviderEnum::VoyageAI) {
                return { QStringLiteral("voyage-3") };
            }
            return {};
        };
        return sources;
    }

    // The callbacks follow later changes to the fixture, but storeEdition is copied here and stays
    // fixed for this set of services.
    BrainSettingsServices services()
    {
        BrainSettingsServices s;
        s.brains = brains.get();
        s.store = &main;
        s.brainsDirectory = brainsDirectory();
        s.engineFor = [this](const QString& feature) {
            // For a feature with no entry, QHash returns a default ModelPreference, which stands
            // for having no preference.
            return preferences.value(feature);
        };
        s.globalRedactionEnabled = [this] {
            return globalRedaction;
        };
        s.offlineEngineInstalled = [this] {
            return offlineInstalled;
        };
        s.recommendedOfflineChatModel = [this] {
            return recommended;
        };
        s.openFolder = [this](const QString& folder) {
            opened.append(folder);
            return true;
        };
        s.storeEdition = storeEdition;
        return s;
    }

    /// A stored brain made through the controller's own save.
    BrainItemNew storedBrain(const QString& name, const QString& model = modelPreference::bm25ModelId,
        const QString& provider = QStringLiteral("Corvane"))
    {
        // A new brain becomes the selected one, which is where its record is taken from before the
        // fields are filled in.
        brains->addNewBrain();
        BrainItemNew record = *brains->selectedBrain.get();
        record.name = name;
        record.model = model;
        record.provider = provider;
        const Result<void> saved = brains->saveBrain(record);
        EXPECT_TRUE(saved.ok());
        // Returned from the selection after the save and not from the local copy, so the caller
        // sees the record as the view model now holds it.
        return *brains->selectedBrain.get();
    }

    std::optional<BrainItemNew> read(const QUuid& objectId)
    {
        Result<std::optional<BrainItemNew>> found = main.viewContext().fetchObject<BrainItemNew>(objectId);
        // A failed fetch and a missing record both come back as no value.
        return found ? *found : std::nullopt;
    }

    int brainCount()
    {
        Result<QList<BrainItemNew>> all = main.viewContext().fetch<BrainItemNew>();
        // -1 marks a failed fetch, which keeps it apart from an empty store.
        return all ? int(all->size()) : -1;
    }

    QStringList eventNames() const
    {
        QStringList names;
        for (const auto& [name, properties] : events) {
            names.append(name);
        }
        return names;
    }

    // Declared before the stores, so the directory exists when they open and is removed only after
    // they are destroyed.
    QTemporaryDir dir;
    ObjectStore main { mainStoreDefinition(), mainStoreProfile(), dir.path() };
    ObjectStore chat { StoreDefinition { QStringLiteral("BrainMessages"), { chatSchemaPart() } },
        StoreProfile { QStringLiteral("PersistenceControllerBrain"), QStringLiteral("Brain"), false }, dir.path() };
    BrainViewModelServices brainServices;
    // Declared after both stores, so it is destroyed before the stores it points to.
    std::unique_ptr<BrainViewModel> brains;
    QHash<QString, ModelPreference> preferences;
    bool globalRedaction = true;
    bool offlineInstalled = false;
    bool storeEdition = false;
    std::optional<QString> recommended;
    QStringList opened;
    QList<std::pair<QString, UsageProperties>> events;
};

} // namespace corvane::brainsettingstest
