#pragma once

#include "store/ObjectStore.h"

#include <QCoro/QCoroTask>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace corvane {

class CloudDatabase;

/// The cloud container every store would mirror to.
inline const QString cloudContainerIdentifier = QStringLiteral("iCloud.Corvane");

/// Mirroring options of one store: decided once, when its stack is created.
struct CloudMirrorOptions
{
    std::optional<QString> containerIdentifier;
};

/// `applyCloudKitOptionsIfAllowed`: the container when the user keeps brains in the cloud
/// ("brainStorage"), else none. The chat store uses it too.
CloudMirrorOptions applyCloudKitOptionsIfAllowed(bool brainStorage, const QString& containerIdentifier);

/// The default folder of the store files: the application data folder.
QString defaultStoreFolder();

/// The three store stacks of this domain (`PersistenceController`, `PersistenceControllerCustom`,
/// `PersistenceControllerCustomSuperCommand`). Each stack is created, exactly once, on first use
/// and lives as long as this object; the composition root owns one instance and hands it on.
/// The first use of a stack must happen on the GUI thread.
class StoreStacks
{
public:
    struct Options
    {
        QString folder = defaultStoreFolder();
        StoreServices services;
        /// Reads the user default "brainStorage"; asked once per stack, when it is created.
        std::function<bool()> brainStorage;
        CloudDatabase* cloud = nullptr;
        /// Schema parts other domains add to the main store (the workflow tables).
        QList<SchemaPart> mainParts;
    };

    explicit StoreStacks(Options options);
    ~StoreStacks();

    ObjectStore& main();
    /// The main store once its first use has made it (open or closed), else none: asking never
    /// makes it, so a reader built before the store's location is settled cannot open it early.
    ObjectStore* mainIfMade() const { return m_main.made.load(std::memory_order_acquire); }
    ObjectStore& prompts();
    ObjectStore& recents();
    /// The chat store (`PersistenceControllerBrain`).
    ObjectStore& chat();

    /// The mirroring options the main stack was created with.
    CloudMirrorOptions mainMirrorOptions();

    /// `fetchCloudKitUserID`: the current cloud user's record name, or nothing (mirroring off, no
    /// account, any failure). Completes at once when mirroring is off.
    QCoro::Task<std::optional<QString>> fetchCloudKitUserID();

private:
    struct Stack
    {
        std::once_flag once;
        std::unique_ptr<ObjectStore> store;
        std::atomic<ObjectStore*> made { nullptr };
        CloudMirrorOptions mirror;
    };
    ObjectStore& ensure(Stack& stack, StoreDefinition (*definition)(), StoreProfile (*profile)(),
        const QList<SchemaPart>& extraParts = {});
    /// The options' services, with the closed-store question of the other stores standing behind
    /// the main store's.
    StoreServices servicesFor(const Stack& stack);

    Options m_options;
    Stack m_main;
    Stack m_prompts;
    Stack m_recents;
    Stack m_chat;
    /// The other stores' "Try Again" while the main store is closed: they lie in its folder, so its
    /// question stands for them and they try again once it has opened.
    std::vector<std::function<void()>> m_waitingForMain;
};

} // namespace corvane
