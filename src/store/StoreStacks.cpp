#include "store/StoreStacks.h"

#include "foundation/DebugLog.h"
#include "platform/CloudDatabase.h"
#include "store/StoreSchemas.h"

#include <QStandardPaths>

namespace corvane {

CloudMirrorOptions applyCloudKitOptionsIfAllowed(bool brainStorage, const QString& containerIdentifier)
{
    if (!brainStorage) {
        return {};
    }
    return { containerIdentifier };
}

QString defaultStoreFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

StoreStacks::StoreStacks(Options options)
    : m_options(std::move(options))
{ }

StoreStacks::~StoreStacks() = default;

ObjectStore& StoreStacks::ensure(
    Stack& stack, StoreDefinition (*definition)(), StoreProfile (*profile)(), const QList<SchemaPart>& extraParts)
{
    std::call_once(stack.once, [&] {
        const bool brainStorage = m_options.brainStorage && m_options.brainStorage();
        stack.mirror = applyCloudKitOptionsIfAllowed(brainStorage, cloudContainerIdentifier);
        StoreDefinition full = definition();
        full.parts.append(extraParts);
        stack.store = std::make_unique<ObjectStore>(std::move(full), profile(), m_options.folder, m_options.services);
    });
    return *stack.store;
}

ObjectStore& StoreStacks::main()
{
    return ensure(m_main, &mainStoreDefinition, &mainStoreProfile, m_options.mainParts);
}

ObjectStore& StoreStacks::prompts()
{
    return ensure(m_prompts, &promptStoreDefinition, &promptStoreProfile);
}

ObjectStore& StoreStacks::recents()
{
    return ensure(m_recents, &recentsStoreDefinition, &recentsStoreProfile);
}

ObjectStore& StoreStacks::chat()
{
    return ensure(m_chat, &chatStoreDefinition, &chatStoreProfile);
}

CloudMirrorOptions StoreStacks::mainMirrorOptions()
{
    main();
    return m_main.mirror;
}

QCoro::Task<std::optional<QString>> StoreStacks::fetchCloudKitUserID()
{
    const CloudMirrorOptions mirror = mainMirrorOptions();
    if (!mirror.containerIdentifier || !m_options.cloud) {
        print(QStringLiteral("Error: Unable to find CloudKit container identifier"));
        co_return std::nullopt;
    }
    auto asking = m_options.cloud->currentUserRecordName();
    auto name = co_await std::move(asking);
    if (!name) {
        print(QStringLiteral("Failed to fetch CloudKit user record ID: ") + name.error().describe());
        co_return std::nullopt;
    }
    if (name->isEmpty()) {
        print(QStringLiteral("Unable to fetch CloudKit User ID"));
        co_return std::nullopt;
    }
    print(QStringLiteral("Fetched CloudKit user record ID"));
    co_return *name;
}

} // namespace corvane
