/*
 * Carries out the onboarding's brain work on the program's store, brain controller, indexing hub
 * and question generator. Creating, renaming and indexing go through the controller, which works
 * on a selected brain, so these methods select the brain they are given or read the selection
 * back. Single records come from the store's view context, while the listing, the full-text count
 * and the PDF page count run on worker threads. Coroutines that need a service after a wait hold
 * their own shared pointer to it. A missing store, record, context service or question generator
 * gives an empty, negative or fallback answer instead of an error.
 */
#include "onboarding/StoreOnboardingBrain.h"

#include "brain/ArcQuestionGenerator.h"
#include "brain/BrainFileGraph.h"
#include "brain/BrainFileQueries.h"
#include "brain/BrainItemHub.h"
#include "brain/BrainViewModel.h"
#include "brain/indexing/FileTypeRules.h"
#include "brain/indexing/IndexingHub.h"
#include "brain/indexing/IndexingVocabulary.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "index/fulltext/BM25.h"
#include "ingest/PdfReader.h"
#include "rag/BrainContext.h"
#include "store/ObjectStore.h"
#include "store/StoreValue.h"

#include <QCoro/QCoroTimer>

#include <QFileInfo>

#include <algorithm>

#include <chrono>

namespace corvane::onboarding {

namespace store_onboarding_brain_detail {

// The fields are filled by position, so their order must match OnboardingBrainRecord. A brain
// without a brainId uses its objectId for both the text id and the last field; a missing name or
// icon becomes an empty string.
OnboardingBrainRecord recordOf(const BrainItemNew& brain)
{
    return { brain.objectId, storecodec::uuidText(brain.brainId.value_or(brain.objectId)),
        brain.name.value_or(QString()), brain.systemIconBrain.value_or(QString()),
        brain.brainId.value_or(brain.objectId) };
}

} // namespace store_onboarding_brain_detail

using store_onboarding_brain_detail::recordOf;

StoreOnboardingBrain::StoreOnboardingBrain(StoreOnboardingBrainServices services)
    : m_services(std::move(services))
{ }

// A store that is not loaded, a failed fetch and an unknown id all come back as no brain; callers
// cannot tell them apart.
std::optional<BrainItemNew> StoreOnboardingBrain::storedBrain(const QUuid& objectId) const
{
    if (!m_services.store || !m_services.store->isLoaded()) {
        return std::nullopt;
    }
    Result<std::optional<BrainItemNew>> found = m_services.store->viewContext().fetchObject<BrainItemNew>(objectId);
    return found ? *found : std::nullopt;
}

// Answers false when the store cannot be read, so a name counts as free only after a real
// comparison with every stored brain. `except` leaves out the brain being renamed, which may keep
// its own name.
bool StoreOnboardingBrain::isBrainNameFree(const QString& name, const std::optional<QUuid>& except) const
{
    if (!m_services.store || !m_services.store->isLoaded()) {
        return false;
    }
    Result<QList<BrainItemNew>> all = m_services.store->viewContext().fetch<BrainItemNew>();
    if (!all) {
        return false;
    }
    const QString safe = BrainItemHub::removeSpecialCharsFromString(name);
    for (const BrainItemNew& other : *all) {
        if (except && other.objectId == *except) {
            continue;
        }
        const bool sameName = other.name && other.name->compare(name, Qt::CaseInsensitive) == 0;
        // Different names can reduce to the same safe name, so that is compared too. When nothing
        // is left of the name after the reduction, this test is skipped and only the visible names
        // decide.
        const bool sameFolder
            = !safe.isEmpty() && other.safeName && other.safeName->compare(safe, Qt::CaseInsensitive) == 0;
        if (sameName || sameFolder) {
            return false;
        }
    }
    return true;
}

std::optional<OnboardingBrainRecord> StoreOnboardingBrain::createBrain(const QString& name, const QString& icon)
{
    BrainItemNew record
        = BrainItemHub::getNewBrain(name, ModelPreference { QStringLiteral("Corvane"), modelPreference::bm25ModelId });
    // An empty icon keeps whatever getNewBrain put in the record.
    if (!icon.isEmpty()) {
        record.systemIconBrain = icon;
    }
    if (Result<void> saved = m_services.controller->saveBrain(record); !saved) {
        print(QStringLiteral("[Onboarding] Brain not saved: "), saved.error().code());
        return std::nullopt;
    }
    // The answer is built from the controller's selection after the save, not from the local
    // record, so a save that leaves nothing selected returns no brain.
    const std::optional<BrainItemNew>& selected = m_services.controller->selectedBrain.get();
    if (!selected) {
        return std::nullopt;
    }
    return recordOf(*selected);
}

bool StoreOnboardingBrain::saveIdentity(const OnboardingBrainRecord& brain)
{
    // Starts from the stored record so that fields other than the name and icon are saved back as
    // they were.
    std::optional<BrainItemNew> record = storedBrain(brain.objectId);
    if (!record) {
        return false;
    }
    // The folder keeps its name: only what the user sees changes.
    record->name = brain.name;
    record->systemIconBrain = brain.icon;
    // The selection moves to this brain even when the save after it fails.
    m_services.controller->selectBrain(brain.objectId);
    return bool(m_services.controller->saveBrain(*record));
}

QCoro::Task<IntakeRunOutcome> StoreOnboardingBrain::indexFiles(OnboardingBrainRecord brain, QStringList paths)
{
    using namespace std::chrono_literals;
    const int files = int(paths.size());
    // Shared pointers held by the coroutine itself: after the first wait it uses only these locals
    // and its parameters, no member.
    const std::shared_ptr<BrainViewModel> controller = m_services.controller;
    const std::shared_ptr<IndexingHub> hub = m_services.hub;
    // The onboarding's batches take turns in the order they came: a batch dropped while another
    // is still on its way waits for that one's run to end, rather than finding the lock free
    // beside it and being refused. The turn passes on however this batch ends.
    const std::shared_ptr<BatchTurns> turns = m_turns;
    // Taken before the first wait, so tickets follow the order of the calls. With `serving` at 3,
    // the batch holding 3 may run and the one holding 4 waits until the first ends and `serving`
    // becomes 4.
    const quint64 ticket = turns->next++;
    struct PassTurn
    {
        std::shared_ptr<BatchTurns> turns;
        // Done in a destructor so that each co_return below, and an exception, advances the turn
        // exactly once. Without it the batches behind this one would wait forever.
        ~PassTurn() { ++turns->serving; }
    } passOn { turns };
    const auto mustWait = [&] {
        // Both conditions are looked at again after each sleep. Without a hub only the turn
        // counts.
        return turns->serving != ticket || (hub && hub->isAcquired());
    };
    for (;;) {
        // A run of another brain holds the lock too: the batch waits for it as well.
        while (mustWait()) {
            // Suspends the coroutine instead of blocking the thread, so the event loop keeps
            // running while the batch waits.
            auto waiting = QCoro::sleepFor(50ms);
            co_await std::move(waiting);
        }
        // startIndexing is given only the paths, so the brain is selected right before it, and
        // again on each retry, since the selection may have changed during a wait.
        controller->selectBrain(brain.objectId);
        auto indexing = controller->startIndexing(paths);
        const IndexingStartOutcome outcome = co_await std::move(indexing);
        // Another brain's run may have taken the lock between the look and the start.
        if (outcome.kind == IndexingStartOutcome::Kind::Rejected && outcome.reason == BrainViewModel::lockHeldMessage) {
            continue;
        }
        // The counts of this batch's own run, not the controller's last report (another run's by now).
        if (outcome.kind != IndexingStartOutcome::Kind::Started || !outcome.ran) {
            co_return IntakeRunOutcome { 0, files };
        }
        co_return IntakeRunOutcome { int(outcome.ran->indexed), int(outcome.ran->failed) };
    }
}

namespace {

/// A row's stored state as the onboarding tells it: an index that is whole or partial counts as
/// in the brain; a failure recorded on the row counts as failed whatever its code.
OnboardingFileOutcome fileOutcome(const BrainFiles& row)
{
    using indexing::FileLoadedType;
    // A stored number that matches no known state is read as OtherIssues, which the default case
    // reports as failed.
    switch (indexing::fileLoadedTypeFromRaw(row.isLoaded).value_or(FileLoadedType::OtherIssues)) {
    case FileLoadedType::Indexed:
    case FileLoadedType::PartiallyIndexed:
        return OnboardingFileOutcome::indexed;
    case FileLoadedType::UnSupported:
        return OnboardingFileOutcome::unsupported;
    case FileLoadedType::NotIndexed:
    case FileLoadedType::CanIndex:
    case FileLoadedType::UpdatedIndex:
        // In these unfinished states the error text decides: a null or empty one means the file is
        // still waiting, anything else that it failed.
        return row.error.value_or(QString()).isEmpty() ? OnboardingFileOutcome::waiting : OnboardingFileOutcome::failed;
    default:
        return OnboardingFileOutcome::failed;
    }
}

/// The listing as the brain's records give it, in one context. Worker threads.
OnboardingBrainListing readListing(StoreContext& context, const QUuid& brainId)
{
    // Each part is filled on its own: when the brain or its file graph cannot be read, the files
    // stay empty but the integrations are still listed, and the other way round.
    OnboardingBrainListing listed;
    Result<std::optional<BrainItemNew>> record = context.fetchObject<BrainItemNew>(brainId);
    if (record && record->has_value()) {
        QList<QUuid> roots;
        if (Result<BrainFileGraph> graph = BrainFileGraph::loadBrain(context, **record, roots)) {
            for (const QUuid& key : BrainFileHub::getAllFile(*graph, roots)) {
                const BrainFiles& row = graph->row(key);
                const QString path = graph->path(key);
                // A plain file row records its kind as "file": the document's kind is then its extension.
                std::optional<QString> kind = row.type;
                if (kind && kind->compare(QLatin1String("file"), Qt::CaseInsensitive) == 0) {
                    kind.reset();
                }
                // For example, a row of kind "File" at /docs/plan.pdf is listed as plan.pdf
                // without a kind.
                OnboardingBrainFile file { path, QFileInfo(path).fileName(), kind, row.createdTime };
                file.outcome = fileOutcome(row);
                if (file.outcome == OnboardingFileOutcome::failed) {
                    file.failure = row.error.value_or(QString());
                }
                if (indexing::isWebURL(path)) {
                    const QString title = row.urlTitle.value_or(QString()).trimmed();
                    // A page whose title is missing or only blanks is listed by its address.
                    file.webPageName = title.isEmpty() ? path : title;
                }
                listed.files.append(std::move(file));
            }
        }
    }
    if (Result<QList<ExternalIntegration>> all = context.fetch<ExternalIntegration>()) {
        for (const ExternalIntegration& integration : *all) {
            // Integrations are fetched for all brains and matched here by the brain's object id.
            if (integration.brainItemNew == brainId) {
                listed.integrations.append({ integration.title, integration.integrationType, integration.isActive });
            }
        }
    }
    return listed;
}

} // namespace

QCoro::Task<OnboardingBrainListing> StoreOnboardingBrain::listing(OnboardingBrainRecord brain)
{
    if (!m_services.store || !m_services.store->isLoaded()) {
        co_return OnboardingBrainListing {};
    }
    // Made here, on the store's thread; used only by the worker.
    std::shared_ptr<StoreContext> context = m_services.store->newBackgroundContext();
    // The lambda owns the context and a copy of the id, so the worker depends on neither this
    // object nor the record passed in.
    auto reading = offload([context, brainId = brain.objectId] { return readListing(*context, brainId); });
    co_return co_await std::move(reading);
}

QCoro::Task<qint64> StoreOnboardingBrain::documentCount(OnboardingBrainRecord brain)
{
    const std::optional<BrainItemNew> record = storedBrain(brain.objectId);
    if (!record) {
        co_return 0;
    }
    // The record and its folder are looked up before the work is handed over; the worker receives
    // only the folder's path. No record or no folder counts as 0 documents.
    const std::optional<QString> folder = BrainContextService::indexFolderOf(*record, m_services.brainsDirectory);
    if (!folder) {
        co_return 0;
    }
    // A count only reads: a brain that has no full-text store yet must not get one from it.
    auto counting = offload([folder = *folder]() -> qint64 { return BM25::readDocumentCount(folder); });
    co_return co_await std::move(counting);
}

QCoro::Task<int> StoreOnboardingBrain::pdfPageCount(QString path)
{
    // The namespace is spelled out because the plain name would find this method itself. A
    // negative count is reported as 0 pages.
    auto counting = offload([path]() { return std::max(0, corvane::pdfPageCount(path)); });
    co_return co_await std::move(counting);
}

// Looking up the controller also changes its selection to this brain. The pointer stays owned by
// the services, so the caller must not delete it.
BrainViewModel* StoreOnboardingBrain::brainController(const OnboardingBrainRecord& brain)
{
    m_services.controller->selectBrain(brain.objectId);
    return m_services.controller.get();
}

QCoro::Task<QStringList> StoreOnboardingBrain::passagesSharingWordsWith(OnboardingBrainRecord brain, QString question)
{
    const std::shared_ptr<BrainContextService> context = m_services.context;
    const std::optional<BrainItemNew> record = storedBrain(brain.objectId);
    if (!context || !record) {
        co_return QStringList();
    }
    BrainContextRequest request;
    // The safe name comes first, then the visible name, then an empty string; brainContext names
    // the brain in the same way.
    request.brainName = record->safeName.value_or(record->name.value_or(QString()));
    request.textSelected = std::move(question);
    request.brainItem = record;
    auto reading = context->passagesSharingWordsWith(std::move(request));
    co_return co_await std::move(reading);
}

QCoro::Task<OnboardingBrainContext> StoreOnboardingBrain::brainContext(
    OnboardingBrainRecord brain, QString question, ModelPreference model, QString redactionScope)
{
    const std::shared_ptr<BrainContextService> context = m_services.context;
    const std::optional<BrainItemNew> record = storedBrain(brain.objectId);
    if (!context || !record) {
        co_return OnboardingBrainContext {};
    }
    BrainContextRequest request;
    request.brainName = record->safeName.value_or(record->name.value_or(QString()));
    request.textSelected = question;
    request.modelPref = model;
    request.brainItem = record;
    request.redactionContextId = std::move(redactionScope);
    auto asking = context->getBrainContextEnhancedWithMetadata(std::move(request));
    const BrainContextResult result = co_await std::move(asking);
    // A failure is only logged: whatever context text came with the result is still used, and an
    // empty text leads to an answer without sources.
    if (result.error) {
        print(QStringLiteral("[TryWithFile] Context fetch failed"));
    }
    OnboardingBrainContext found { result.context, {} };
    // No passage reached the prompt without context text: an empty context names no source.
    if (!found.context.isEmpty()) {
        for (const Document& passage : result.documents) {
            // Keeps the first appearance of each source in passage order: passages from a.pdf,
            // b.pdf and a.pdf again name a.pdf and b.pdf once each.
            if (!passage.source().isEmpty() && !found.sources.contains(passage.source())) {
                found.sources << passage.source();
            }
        }
    }
    co_return found;
}

namespace {

// Asking for questions and clearing them both take the id and name from these two helpers, so a
// clear names the brain exactly as the request did, fallbacks included.
QUuid questionsBrainId(const OnboardingBrainRecord& brain)
{
    return brain.brainId.isNull() ? brain.objectId : brain.brainId;
}

QString questionsBrainName(const OnboardingBrainRecord& brain)
{
    return brain.name.isEmpty() ? QStringLiteral("Unknown") : brain.name;
}

} // namespace

QCoro::Task<QList<GeneratedQuestion>> StoreOnboardingBrain::cloudQuestions(
    OnboardingBrainRecord brain, QStringList fileNames)
{
    const std::shared_ptr<ArcQuestionGenerator> questions = m_services.questions;
    // Without a generator the fixed fallback questions are returned, so the caller needs no case
    // of its own for this.
    if (!questions) {
        co_return ArcQuestionGenerator::fallbackQuestions;
    }
    auto asking = questions->generateQuestionsForOnboarding(
        questionsBrainId(brain), questionsBrainName(brain), std::move(fileNames));
    co_return co_await std::move(asking);
}

void StoreOnboardingBrain::clearQuestions(const OnboardingBrainRecord& brain)
{
    if (m_services.questions) {
        m_services.questions->clearQuestions(questionsBrainId(brain), questionsBrainName(brain));
    }
}

} // namespace corvane::onboarding
