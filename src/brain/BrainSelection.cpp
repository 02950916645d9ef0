/*
 * Keeps the published brain list and selection in step with the store's view context. A save
 * enters through `followSave`, which asks for a reload only when a brain came or went, and a
 * pending flag folds such requests into one queued reload. The reload publishes the listed brains
 * and hands every fetched record to redaction; `getBrain` does the same at once and then renews
 * the selected record. The lookups by id report a failed read as no brain.
 */
#include "brain/BrainSelection.h"

#include "brain/BrainItemHub.h"
#include "foundation/DebugLog.h"
#include "redaction/BrainDirectory.h"
#include "store/ObjectStore.h"

#include <QThread>

#include <algorithm>
#include <utility>

namespace corvane {

const QString BrainSelection::brainNotLoadedMessage = QStringLiteral("The brain couldn't be loaded.");

BrainSelection::BrainSelection(
    QPointer<ObjectStore> store, std::shared_ptr<BrainDirectorySnapshot> redactionBrains, QObject* parent)
    : ObservableObject(parent)
    , m_store(std::move(store))
    , m_redactionBrains(std::move(redactionBrains))
{ }

void BrainSelection::getBrainAsync()
{
    if (m_brainReloadPending) {
        return;
    }
    m_brainReloadPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the reload, so a request made while the new list is being published
            // queues another reload instead of being lost.
            m_brainReloadPending = false;
            // Only the list: the brain in hand may carry edits that are not saved yet.
            reloadBrainList();
        },
        Qt::QueuedConnection);
}

void BrainSelection::followSave(const StoreChanges& changes)
{
    if (changes.entities.contains(QLatin1String(BrainItemNew::entityName)) && m_store) {
        // A brain that was only updated keeps its place in the list; the operation that changed
        // it publishes it itself.
        bool brainsCameOrWent = std::any_of(changes.deleted.cbegin(), changes.deleted.cend(), [this](const QUuid& id) {
            // A deleted record can no longer be fetched to learn its type, so its id is matched
            // against the list still published.
            return std::any_of(brain.get().cbegin(), brain.get().cend(),
                [&id](const BrainItemNew& record) { return record.objectId == id; });
        });
        StoreContext& context = m_store->viewContext();
        // Inserted ids may belong to other entities saved together with a brain; an id counts only
        // when it can be fetched as one.
        for (qsizetype i = 0; !brainsCameOrWent && i < changes.inserted.size(); ++i) {
            Result<std::optional<BrainItemNew>> inserted = context.fetchObject<BrainItemNew>(changes.inserted.at(i));
            brainsCameOrWent = inserted && inserted->has_value();
        }
        if (brainsCameOrWent) {
            getBrainAsync();
        }
    }
}

bool BrainSelection::reloadBrainList()
{
    if (!m_store || !m_store->isLoaded()) {
        return false;
    }
    // One read serves the list and the redaction settings, which also name the hidden brains.
    Result<QList<BrainItemNew>> all = m_store->viewContext().fetch<BrainItemNew>();
    if (!all) {
        print("Brains could not be listed: ", all.error());
        return false;
    }
    updateBrainInUI(BrainItemHub::listedBrains(*all));
    refreshRedactionBrains(*all);
    return true;
}

void BrainSelection::getBrain()
{
    // A store that is closed or cannot be read leaves both the list and the selection as they
    // were.
    if (!reloadBrainList()) {
        return;
    }
    // The selection follows the record, not the position: a list reloaded while a run goes on
    // must not move it to another brain.
    if (selectedBrain.get() && !newlyAddedBrain.get()) {
        // A record gone from the store clears the selection. A newly added brain is left out above
        // because it has no stored record yet, and this lookup would drop it.
        selectedBrain.set(storedBrain(selectedBrain.get()->objectId));
    }
}

void BrainSelection::refreshRedactionBrains(const QList<BrainItemNew>& all)
{
    if (!m_redactionBrains) {
        return;
    }
    QList<BrainRedactionEntry> entries;
    for (const BrainItemNew& record : all) {
        // The record id stands in for a missing brain id, so the entry still has a key.
        entries.append({ record.brainId.value_or(record.objectId), record.name.value_or(QString()),
            record.smartRedactionModeRaw });
    }
    m_redactionBrains->setBrains(std::move(entries));
}

std::optional<BrainItemNew> BrainSelection::storedBrain(const QUuid& objectId) const
{
    if (!m_store || objectId.isNull()) {
        return std::nullopt;
    }
    Result<std::optional<BrainItemNew>> found = m_store->viewContext().fetchObject<BrainItemNew>(objectId);
    return found ? *found : std::nullopt;
}

std::optional<BrainItemNew> BrainSelection::storedBrainWithId(const QUuid& brainId) const
{
    if (!m_store || brainId.isNull()) {
        return std::nullopt;
    }
    FetchRequest byId;
    byId.predicate = Predicate::equals(QStringLiteral("brainId"), brainId);
    byId.limit = 1;
    Result<QList<BrainItemNew>> found = m_store->viewContext().fetch<BrainItemNew>(byId);
    if (!found || found->isEmpty()) {
        return std::nullopt;
    }
    return found->first();
}

void BrainSelection::updateBrainInUI(QList<BrainItemNew> brainList)
{
    // On this object's thread the list is set before the call returns, so `getBrain` publishes the
    // list first and the renewed selection second.
    if (QThread::currentThread() == thread()) {
        brain.set(std::move(brainList));
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, brainList = std::move(brainList)]() mutable { brain.set(std::move(brainList)); },
        Qt::QueuedConnection);
}

} // namespace corvane
