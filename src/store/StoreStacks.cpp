/*
 * Creates four object stores on first use and hands out references to them. Each accessor goes
 * through one creation routine, which fixes the mirroring options, joins the schema parts and
 * builds the store with its own copy of the service hooks. Those copies tie the stores together:
 * while the main store is closed, the others queue their retries behind its question. The cloud
 * user lookup also starts from the main stack, since its mirroring options exist only once it is
 * made.
 */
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
    // Later calls skip the block, so a changed brainStorage setting has no effect on a stack
    // already made. If creation throws, the flag stays unset and the next call tries again.
    // Nothing in the block may ask for the same stack, as call_once would deadlock.
    std::call_once(stack.once, [&] {
        const bool brainStorage = m_options.brainStorage && m_options.brainStorage();
        stack.mirror = applyCloudKitOptionsIfAllowed(brainStorage, cloudContainerIdentifier);
        StoreDefinition full = definition();
        full.parts.append(extraParts);
        stack.store = std::make_unique<ObjectStore>(std::move(full), profile(), m_options.folder, servicesFor(stack));
        // Published last, with release order, so a thread that gets the pointer from mainIfMade
        // sees a fully built store.
        stack.made.store(stack.store.get(), std::memory_order_release);
    });
    return *stack.store;
}

StoreServices StoreStacks::servicesFor(const Stack& stack)
{
    StoreServices services = m_options.services;
    std::function<void(const QString&, const QString&, std::function<void()>)> ask = services.closedAlert;
    if (!ask) {
        return services;
    }
    if (&stack == &m_main) {
        services.closedAlert
            = [this, ask](const QString& message, const QString& informative, std::function<void()> tryAgain) {
                  ask(message, informative, [this, tryAgain] {
                      tryAgain();
                      if (m_main.store && m_main.store->isLoaded()) {
                          // The queue is moved out before it is run because a retry that fails can
                          // add to it again, which would invalidate the loop. If the main store is
                          // still closed, the queue is left for its next attempt.
                          std::vector<std::function<void()>> waiting = std::move(m_waitingForMain);
                          m_waitingForMain.clear();
                          for (const std::function<void()>& retry : waiting) {
                              retry();
                          }
                      }
                  });
              };
        return services;
    }
    // One cause (a locked folder, a full disk) closes every store at once: the user is asked once.
    services.closedAlert
        = [this, ask](const QString& message, const QString& informative, std::function<void()> tryAgain) {
              // Example: with the main store closed by a full disk, prompts and recents each queue
              // a retry and show nothing. If the main store was never made, or is loaded, the
              // question goes to the user directly.
              if (m_main.store && !m_main.store->isLoaded()) {
                  m_waitingForMain.push_back(std::move(tryAgain));
                  return;
              }
              ask(message, informative, std::move(tryAgain));
          };
    return services;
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
    // Creating the stack is what fills in the mirror, so this call must come before the read.
    main();
    return m_main.mirror;
}

QCoro::Task<std::optional<QString>> StoreStacks::fetchCloudKitUserID()
{
    // May create and open the main store, so the first-use thread rule applies here too.
    const CloudMirrorOptions mirror = mainMirrorOptions();
    if (!mirror.containerIdentifier || !m_options.cloud) {
        print(QStringLiteral("Error: Unable to find CloudKit container identifier"));
        co_return std::nullopt;
    }
    auto asking = m_options.cloud->currentUserRecordName();
    // No member is used after this suspension; code added below that needs one would require the
    // object to outlive the wait.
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
