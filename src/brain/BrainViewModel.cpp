#include "brain/BrainViewModel.h"

#include "brain/BrainFileHub.h"
#include "brain/BrainFileSync.h"
#include "brain/BrainItemHub.h"
#include "brain/indexing/IndexingHub.h"
#include "brain/indexing/StoredBrainIndexing.h"
#include "foundation/DebugLog.h"
#include "redaction/BrainDirectory.h"
#include "store/ObjectStore.h"
#include "store/StoreValue.h"

namespace corvane {

const QString BrainViewModel::emptyNameMessage = QStringLiteral("Add any text or numbers to Brain name");
const QString BrainViewModel::nameTakenMessage = QStringLiteral("Brain name already taken");
const QString BrainViewModel::lockHeldMessage
    = QStringLiteral("Brain is currently updating, please wait for it to complete.");
const QString BrainViewModel::brainNotLoadedMessage = QStringLiteral("The brain couldn't be loaded.");
const QString BrainViewModel::sharedByOtherMessage
    = QStringLiteral("This brain is shared by another user — you can't add data to it.");
const QString BrainViewModel::nothingReadableMessage = QStringLiteral(
    "Nothing readable was found — the files may be in this brain's ignore list, or access was denied.");

BrainViewModel::BrainViewModel(BrainViewModelServices services, QObject* parent)
    : ObservableObject(parent)
    , m_services(std::move(services))
{
    getBrain();
}

double BrainViewModel::fraction(qsizetype done, qsizetype total)
{
    return total > 0 ? double(done) / double(total) : 0.0;
}

void BrainViewModel::getBrain()
{
    if (!m_services.store || !m_services.store->isLoaded()) {
        return;
    }
    StoreContext& context = m_services.store->viewContext();
    Result<QList<BrainItemNew>> visible = BrainItemHub::getBrainItems(context);
    if (!visible) {
        print("Brains could not be listed: ", visible.error());
        return;
    }
    brain.set(*visible);
    if (Result<QList<BrainItemNew>> all = context.fetch<BrainItemNew>()) {
        refreshRedactionBrains(*all);
    }
    // The selection follows the record, not the position: a list reloaded while a run goes on
    // must not move it to another brain.
    if (selectedBrain.get() && !newlyAddedBrain.get()) {
        selectedBrain.set(storedBrain(selectedBrain.get()->objectId));
    }
}

void BrainViewModel::refreshRedactionBrains(const QList<BrainItemNew>& all)
{
    if (!m_services.redactionBrains) {
        return;
    }
    QList<BrainRedactionEntry> entries;
    for (const BrainItemNew& record : all) {
        entries.append({ record.brainId.value_or(record.objectId), record.name.value_or(QString()),
            record.smartRedactionModeRaw });
    }
    m_services.redactionBrains->setBrains(std::move(entries));
}

std::optional<BrainItemNew> BrainViewModel::storedBrain(const QUuid& objectId) const
{
    if (!m_services.store || objectId.isNull()) {
        return std::nullopt;
    }
    Result<QList<BrainItemNew>> all = m_services.store->viewContext().fetch<BrainItemNew>();
    if (!all) {
        return std::nullopt;
    }
    for (const BrainItemNew& record : *all) {
        if (record.objectId == objectId) {
            return record;
        }
    }
    return std::nullopt;
}

void BrainViewModel::selectBrain(const QUuid& objectId)
{
    newlyAddedBrain.set(false);
    selectedBrain.set(storedBrain(objectId));
}

void BrainViewModel::addNewBrain()
{
    newlyAddedBrain.set(true);
    selectedBrain.set(BrainItemHub::getNewBrain(QString(), m_services.embeddingModel));
    canSaveData.set(false);
}

QString BrainViewModel::nameProblem(const std::optional<QString>& name) const
{
    const QString safe = BrainItemHub::removeSpecialCharsFromString(name.value_or(QString()));
    if (!name || safe.isEmpty()) {
        return emptyNameMessage;
    }
    if (!m_services.store) {
        return QString();
    }
    // Every record counts, hidden ones too: the folder name is what must stay unique.
    Result<QList<BrainItemNew>> all = m_services.store->viewContext().fetch<BrainItemNew>();
    if (!all) {
        return all.error().message();
    }
    const std::optional<BrainItemNew>& inHand = selectedBrain.get();
    for (const BrainItemNew& other : *all) {
        if (inHand && other.objectId == inHand->objectId) {
            continue;
        }
        const bool sameName = other.name && *other.name == *name;
        const bool sameFolder = other.safeName && other.safeName->compare(safe, Qt::CaseInsensitive) == 0;
        if (sameName || sameFolder) {
            return nameTakenMessage;
        }
    }
    return QString();
}

bool BrainViewModel::canSaveBrain(const std::optional<QString>& name)
{
    canSaveData.set(nameProblem(name).isEmpty());
    return canSaveData.get();
}

Result<void> BrainViewModel::saveBrain(BrainItemNew record)
{
    if (!m_services.store || !m_services.store->isLoaded()) {
        return AppError(QStringLiteral("Corvane.Brain"), 1, QStringLiteral("The brain store is not open."));
    }
    const bool isNew = record.objectId.isNull();
    if (const QString problem = nameProblem(record.name); !problem.isEmpty()) {
        canSaveData.set(false);
        return AppError(QStringLiteral("Corvane.Brain"), 2, problem);
    }
    if (isNew) {
        record.useBM25 = true;
    }
    StoreContext& context = m_services.store->viewContext();
    if (Result<void> saved = BrainItemHub::saveBrain(record, context); !saved) {
        context.rollback();
        return saved;
    }
    newlyAddedBrain.set(false);
    canSaveData.set(true);
    selectedBrain.set(record);
    getBrain();
    return {};
}

Result<void> BrainViewModel::removeBrain(const QUuid& objectId)
{
    if (!m_services.store || !m_services.chatStore) {
        return AppError(QStringLiteral("Corvane.Brain"), 1, QStringLiteral("The brain store is not open."));
    }
    std::optional<BrainItemNew> record = storedBrain(objectId);
    if (!record) {
        return AppError(QStringLiteral("Corvane.Brain"), 3, brainNotLoadedMessage);
    }
    Result<void> removed = BrainItemHub::removeBrain(
        *record, m_services.store->viewContext(), m_services.chatStore->viewContext(), m_services.brainsDirectory);
    if (!removed) {
        return removed;
    }
    if (m_services.forgetEntityMap && record->brainId) {
        m_services.forgetEntityMap(storecodec::uuidText(*record->brainId));
    }
    if (selectedBrain.get() && selectedBrain.get()->objectId == objectId) {
        selectedBrain.set(std::nullopt);
    }
    getBrain();
    return {};
}

QCoro::Task<IndexingStartOutcome> BrainViewModel::startIndexing(
    QStringList paths, std::function<void(IndexingStartOutcome)> onOutcome)
{
    bool told = false;
    const auto tell = [&told, &onOutcome](IndexingStartOutcome outcome) {
        if (!told && onOutcome) {
            onOutcome(outcome);
        }
        told = true;
        return outcome;
    };
    const std::optional<BrainItemNew> target
        = selectedBrain.get() ? storedBrain(selectedBrain.get()->objectId) : std::nullopt;
    if (!target || !m_services.indexing || !m_services.store) {
        co_return tell(IndexingStartOutcome::rejected(brainNotLoadedMessage));
    }
    if (target->sharedByOther) {
        bannerMessage.set(QStringLiteral("You can't add data to this brain as it is shared by another user."));
        co_return tell(IndexingStartOutcome::rejected(sharedByOtherMessage));
    }
    // Requests are refused, never queued, while any brain holds the lock.
    if (m_services.indexing->hub && m_services.indexing->hub->isAcquired()) {
        bannerMessage.set(lockHeldMessage);
        co_return tell(IndexingStartOutcome::rejected(lockHeldMessage));
    }

    IndexingRequest request;
    request.brainId = storecodec::uuidText(target->brainId.value_or(target->objectId));
    // The run finds the brain's folder by reducing the name it is given; the stored folder name is
    // already unique, where two brains' display names may reduce alike.
    request.brainName = target->safeName.value_or(target->name.value_or(QString()));
    request.embedding = { target->provider.value_or(QString()), target->model.value_or(QString()) };
    if (modelPreference::isBM25Only(request.embedding)) {
        request.batchSize = 25;
    }
    const QStringList ignored = target->ignoreFileArray.value_or(QStringList());
    const int passed = int(paths.size());
    std::optional<IndexingStartOutcome> collected;
    // The rows are listed just before the run takes the lock, so the outcome is told from here,
    // while the run itself goes on.
    PrepareRoots prepare
        = [paths, ignored, passed, &collected, &tell](BrainFileGraph& graph, QList<QUuid> roots) -> QList<QUuid> {
        int added = 0;
        for (const QString& path : paths) {
            Result<std::optional<BrainFileHub::LocalEntry>> entry = BrainFileHub::getAllLocalFiles(path, ignored);
            if (!entry) {
                collected = IndexingStartOutcome::nothingIndexable(entry.error().message());
                break;
            }
            if (!entry->has_value()) {
                continue;
            }
            roots.append(BrainFileHub::addLocalRows(graph, **entry, {}));
            ++added;
        }
        if (!collected) {
            collected = (added > 0 || (paths.isEmpty() && !roots.isEmpty()))
                ? IndexingStartOutcome::started(passed)
                : IndexingStartOutcome::nothingIndexable(nothingReadableMessage);
        }
        tell(*collected);
        return roots;
    };

    QPointer<BrainViewModel> self(this);
    isLoading.set(true);
    indexingProgress.set(0.0);
    auto run = indexStoredBrain(*m_services.indexing, request, m_services.store, *target, prepare);
    Result<IndexingReport> report = co_await std::move(run);
    if (!self) {
        co_return collected.value_or(IndexingStartOutcome::rejected(brainNotLoadedMessage));
    }
    isLoading.set(false);
    if (!report) {
        const bool busy
            = report.error().domain() == indexingErrorDomain && report.error().code() == int(IndexingError::Busy);
        const QString reason = busy ? lockHeldMessage : report.error().message();
        bannerMessage.set(reason);
        print("Indexing did not run: ", report.error());
        co_return tell(collected && collected->kind == IndexingStartOutcome::Kind::NothingIndexable
                ? *collected
                : IndexingStartOutcome::rejected(reason));
    }
    const qsizetype dealtWith = report->indexed + report->failed + report->skipped + report->removed;
    indexingProgress.set(fraction(dealtWith, dealtWith));
    lastReport.set(*report);
    getBrain();
    co_return tell(collected.value_or(IndexingStartOutcome::nothingIndexable(nothingReadableMessage)));
}

ModelsByProvider BrainViewModel::embeddingModelChoices() const
{
    if (!m_services.modelLists) {
        return {};
    }
    std::optional<ModelPreference> current;
    if (const std::optional<BrainItemNew>& brain = selectedBrain.get();
        brain && !brain->model.value_or(QString()).isEmpty()) {
        current = ModelPreference { brain->provider.value_or(QString()), *brain->model };
    }
    return modelLists::getEmbeddingProvider(m_services.modelLists(), current);
}

ModelsByProvider BrainViewModel::chatModelChoices() const
{
    if (!m_services.modelLists) {
        return {};
    }
    return modelLists::getAllSaveModels(m_services.modelLists(), ModelType::chatModel);
}

} // namespace corvane
