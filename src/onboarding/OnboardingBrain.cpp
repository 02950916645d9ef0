/*
 * Builds one brain from the user's first sources and keeps the pages' published values in step
 * with what the backend has stored. Local files from a drop, a file choice or the samples pass
 * through one entry point, which creates the brain before the intake sees them; the intake then
 * calls back through the nested indexer to run its batches. A half-second timer reads run progress
 * directly and starts a file listing on a worker, which in turn starts the document and page
 * counts. These coroutines share a few in-progress flags and check after each wait that the object
 * still exists. The texts and the searchable test are worked out from the published values on
 * demand.
 */
#include "onboarding/OnboardingBrain.h"
#include "foundation/CountText.h"

#include "foundation/DebugLog.h"
#include "foundation/SafePath.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "onboarding/OnboardingFigures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <iterator>

namespace corvane::onboarding {

namespace {

// Gives a batch that has no brain a finished outcome, zero first and the whole batch size second,
// so the caller can await it like a real run.
QCoro::Task<IntakeRunOutcome> noBrainRun(int files)
{
    co_return IntakeRunOutcome { 0, files };
}

// Leaves an equal value unset, which matters because the watch offers mostly unchanged data every
// half second. The type needs `operator==`, so a field left out of a record's comparison would
// make its changes go unpublished.
template<typename T> void setIfChanged(Published<T>& property, T value)
{
    if (!(property.get() == value)) {
        property.set(std::move(value));
    }
}

// Either sign is enough: a file with no recorded type but titled "Report.PDF" counts, and so does
// one recorded as "pdf" under any title.
bool isPdf(const OnboardingBrainFile& file)
{
    return file.type.value_or(QString()).compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0
        || file.title.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

} // namespace

// The indexer is declared before the intake, so it is built first and destroyed last, and the
// intake's reference to it stays valid. The indexer only stores the reference to this half-built
// object here; it reads the brain later, when a batch starts.
OnboardingBrain::OnboardingBrain(OnboardingBrainBackend& brains, QObject* parent)
    : ObservableObject(parent)
    , m_brains(brains)
    , m_indexer(std::make_unique<BrainIndexer>(*this))
    , m_intake(std::make_unique<FileIntake>(*m_indexer))
{
    // This only sets the pace; nothing ticks until `startIndexingWatch()`.
    m_watch.setInterval(500);
    connect(&m_watch, &QTimer::timeout, this, [this] { checkIndexingStatus(); });
    // Dropped names can raise the shown count but not lower it: with 2 shown, 3 names make it 3,
    // and a later list of 1 leaves it at 3.
    m_intake->droppedFileNames.subscribe(this, [this](const QStringList& names) {
        if (int(names.size()) > totalIndexedFileCount.get()) {
            totalIndexedFileCount.set(int(names.size()));
        }
    });
}

OnboardingBrain::~OnboardingBrain() = default;

QCoro::Task<IntakeRunOutcome> OnboardingBrain::BrainIndexer::indexFiles(QStringList paths)
{
    // The run is bound to the brain of the moment it starts.
    const std::optional<OnboardingBrainRecord> brain = m_brain.onboardingBrain.get();
    if (!brain) {
        return noBrainRun(int(paths.size()));
    }
    // The record is passed by value, so a rename or another brain during the run does not change
    // which brain the batch goes to.
    return m_brain.m_brains.indexFiles(*brain, std::move(paths));
}

QString OnboardingBrain::selectedBrainNameDisplay() const
{
    // A field holding only spaces counts as empty, so the brain's own name is shown instead.
    const QString typed = selectedBrainName.get().trimmed();
    if (!typed.isEmpty()) {
        return typed;
    }
    if (const std::optional<OnboardingBrainRecord>& brain = onboardingBrain.get(); brain && !brain->name.isEmpty()) {
        return brain->name;
    }
    return QStringLiteral("My Brain");
}

bool OnboardingBrain::ensureOnboardingBrainCreatedIfNeeded()
{
    if (onboardingBrain.get()) {
        return true;
    }
    OnboardingBrainBackend& brains = m_brains;
    // No brain is exempt from the name check, since the one being made has no record yet.
    const QString name = sources::uniqueBrainName(selectedBrainNameDisplay(), QStringLiteral("My Brain"),
        [&brains](const QString& candidate) { return brains.isBrainNameFree(candidate, std::nullopt); });
    const std::optional<OnboardingBrainRecord> created = brains.createBrain(name, selectedBrainIcon.get());
    // A failed save leaves `onboardingBrain` empty, so the next source added tries again from the
    // start.
    if (!created) {
        print(QStringLiteral("[Onboarding] The onboarding brain was not saved"));
        return false;
    }
    onboardingBrain.set(*created);
    // The trimmed text is compared, so a field that differs from the saved name only by outer
    // spaces stays as typed.
    if (selectedBrainName.get().trimmed() != created->name) {
        selectedBrainName.set(created->name);
    }
    trackLog(QStringLiteral("User.Onboarding.PrivacyFlow.Brain.Created"));
    return true;
}

void OnboardingBrain::createStarterBrains()
{
    // The first of equal names stays and the order is kept. "Work", "work", "Work" becomes "Work",
    // "work"; the second then fails the free-name check below once "Work" exists, and is counted
    // as skipped.
    QStringList names;
    for (const QString& name : brainNameArray.get()) {
        if (!names.contains(name)) {
            names.append(name);
        }
    }
    brainNameArray.set(names);
    OnboardingBrainBackend& brains = m_brains;
    int skipped = 0;
    for (const QString& name : names) {
        if (name.isEmpty()) {
            continue;
        }
        // Brains are listed once per name in any letter case, and each needs a folder of its own:
        // a name another brain holds ("work" after "Work", or a brain kept from an earlier run)
        // would make a brain no list shows, so it is left out.
        if (!brains.isBrainNameFree(name, std::nullopt) || !brains.createBrain(name, QString())) {
            // Counts names already taken as well as brains that could not be saved; empty names
            // are passed over uncounted.
            ++skipped;
        }
    }
    if (skipped > 0) {
        print(QStringLiteral("[Onboarding] Starter brains left out: "), skipped);
    }
}

bool OnboardingBrain::isBrainIdentityLocked() const
{
    // The running check covers the time before any source has been counted or listed.
    return hasImportedSources() || m_intake->isFileIndexing.get();
}

void OnboardingBrain::syncOnboardingBrainIdentityIfNeeded()
{
    const std::optional<OnboardingBrainRecord> brain = onboardingBrain.get();
    if (!brain || isBrainIdentityLocked()) {
        return;
    }
    // The brain's own id is exempt from the name check. Without that, its present name would count
    // as taken and an unchanged field would lead to a different name.
    OnboardingBrainBackend& brains = m_brains;
    const QUuid self = brain->objectId;
    OnboardingBrainRecord renamed = *brain;
    renamed.name = sources::uniqueBrainName(selectedBrainName.get(), brain->name,
        [&brains, self](const QString& candidate) { return brains.isBrainNameFree(candidate, self); });
    renamed.icon = selectedBrainIcon.get();
    // Only name and icon can differ here, so an unchanged identity costs no save.
    if (renamed != *brain) {
        // The published record is replaced only after the save succeeds; on failure the field goes
        // back to the name still stored.
        if (!brains.saveIdentity(renamed)) {
            print(QStringLiteral("[Onboarding] The onboarding brain was not renamed"));
            selectedBrainName.set(brain->name);
            return;
        }
        onboardingBrain.set(renamed);
    }
    if (selectedBrainName.get() != renamed.name) {
        selectedBrainName.set(renamed.name);
    }
}

QStringList OnboardingBrain::onboardingSourceDisplayNames() const
{
    if (!onboardingBrain.get()) {
        return {};
    }
    // Connected sources are named only when no file was dropped, while web pages are added in both
    // cases. With "a.pdf" dropped, an active "Notes" source and a page "News", the result is
    // "a.pdf", "News".
    QStringList names = m_intake->droppedFileNames.get();
    for (const OnboardingIntegration& integration :
        names.isEmpty() ? brainIntegrations.get() : QList<OnboardingIntegration>()) {
        if (!integration.isActive) {
            continue;
        }
        if (integration.title && !integration.title->isEmpty()) {
            names << *integration.title;
        } else if (integration.integrationType && !integration.integrationType->isEmpty()) {
            names << *integration.integrationType;
        } else {
            // Every active source yields some name, so the list is not empty while one is
            // connected.
            names << QStringLiteral("Connected source");
        }
    }
    // A page added from the web is one of the brain's sources as much as a dropped file: the chat
    // that says what the brain holds names it too.
    for (const OnboardingBrainFile& file : brainFiles.get()) {
        if (file.webPageName && !names.contains(*file.webPageName)) {
            names << *file.webPageName;
        }
    }
    return names;
}

bool OnboardingBrain::hasImportedSources() const
{
    if (totalIndexedFileCount.get() >= 1 || !onboardingSourceDisplayNames().isEmpty()) {
        return true;
    }
    const QList<OnboardingIntegration>& integrations = brainIntegrations.get();
    // This decides only while no brain is set: with one, an active source has already given a name
    // in the check above.
    return std::any_of(integrations.begin(), integrations.end(),
        [](const OnboardingIntegration& integration) { return integration.isActive; });
}

int OnboardingBrain::handleDroppedFile(const QList<QUrl>& urls)
{
    // Filtering comes before the brain is made, so a drop of nothing but web links creates none.
    QList<QUrl> local;
    std::copy_if(
        urls.begin(), urls.end(), std::back_inserter(local), [](const QUrl& url) { return url.isLocalFile(); });
    if (local.isEmpty()) {
        return 0;
    }
    if (!ensureOnboardingBrainCreatedIfNeeded()) {
        print(QStringLiteral("[TryWithFile] Brain not initialized"));
        return 0;
    }
    return m_intake->handleDroppedFile(local);
}

BrainViewModel* OnboardingBrain::brainController()
{
    const std::optional<OnboardingBrainRecord>& brain = onboardingBrain.get();
    return brain ? m_brains.brainController(*brain) : nullptr;
}

QString OnboardingBrain::samplesFolder() const
{
    const std::optional<OnboardingBrainRecord>& brain = onboardingBrain.get();
    if (!brain) {
        return {};
    }
    // Named by the brain's record, so two brains whose names reduce alike never share samples.
    const Result<QString> folder = childPath(
        m_brains.dataFolder(), QStringLiteral("onboarding_samples_") + brain->objectId.toString(QUuid::WithoutBraces));
    // A refused path becomes an empty string, which `addSampleDocuments()` treats as a failure.
    return folder ? *folder : QString();
}

void OnboardingBrain::addSampleDocuments(const QList<std::pair<QString, QString>>& samples)
{
    // The order matters: an empty list or an intake already holding 500 files returns before a
    // brain would be created.
    if (samples.isEmpty() || m_intake->acceptedCount() >= 500 || !ensureOnboardingBrainCreatedIfNeeded()) {
        return;
    }
    const QString folder = samplesFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        print(QStringLiteral("[Onboarding] sample dir create failed"));
        return;
    }
    QList<QUrl> written;
    for (const auto& [assetName, displayName] : samples) {
        QFile asset(QStringLiteral(":/onboarding/samples/") + assetName);
        if (!asset.open(QIODevice::ReadOnly)) {
            print(QStringLiteral("[Onboarding] missing sample asset"));
            continue;
        }
        const Result<QString> target = childPath(folder, displayName);
        if (!target) {
            continue;
        }
        // A file already there (an earlier copy, or the user's own) stays as it is.
        if (!QFileInfo::exists(*target)) {
            // `NewOnly` makes the open fail if the file appeared after the check above, so it is
            // still not overwritten.
            QFile out(*target);
            if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly) || out.write(asset.readAll()) < 0) {
                print(QStringLiteral("[Onboarding] sample write failed"));
                continue;
            }
        }
        // Files that were already there are handed over too, not just the new copies.
        written.append(QUrl::fromLocalFile(*target));
    }
    if (!written.isEmpty()) {
        handleDroppedFile(written);
    }
}

QCoro::Task<void> OnboardingBrain::browseFiles(FileChoiceKind kind)
{
    QPointer<OnboardingBrain> self(this);
    FileChoiceRequest request;
    request.kind = kind;
    request.title = QStringLiteral("Select files or folders to index");
    auto choosing = m_brains.fileChooser().choose(request);
    const QStringList paths = co_await std::move(choosing);
    // The window may have closed while the chooser was open, so `self` is tested before any member
    // is used.
    if (!self || paths.isEmpty()) {
        co_return;
    }
    QList<QUrl> urls;
    for (const QString& path : paths) {
        urls.append(QUrl::fromLocalFile(path));
    }
    self->handleDroppedFile(urls);
}

void OnboardingBrain::startIndexingWatch()
{
    // The first look is taken at once, so the page does not wait half a second for its rows.
    checkIndexingStatus();
    m_watch.start();
}

void OnboardingBrain::stopIndexingWatch()
{
    m_watch.stop();
}

void OnboardingBrain::checkIndexingStatus()
{
    const std::optional<OnboardingBrainRecord> brain = onboardingBrain.get();
    if (!brain) {
        setIfChanged(brainProgress, {});
        return;
    }
    OnboardingBrainBackend& brains = m_brains;
    // The backend reports the run in progress whichever brain it is for, so the entries are
    // matched by this brain's key.
    setIfChanged(brainProgress, sources::progressEntries(brains.progressEntries(), brain->indexingKey));
    // The store is read on a worker; a watch tick that finds the last reading still under way
    // leaves it be.
    if (!m_listing) {
        detach(refreshListing(*brain), QStringLiteral("[Onboarding] Brain files"));
    }
}

QCoro::Task<void> OnboardingBrain::refreshListing(OnboardingBrainRecord brain)
{
    QPointer<OnboardingBrain> self(this);
    // Set before the first wait, so a tick during the reading sees it and starts no second one.
    m_listing = true;
    auto reading = m_brains.listing(brain);
    OnboardingBrainListing listed = co_await std::move(reading);
    if (!self) {
        co_return;
    }
    // Cleared before the brain is compared; otherwise a discarded listing would block all later
    // ticks. The comparison covers the whole record, so a rename during the reading also discards
    // the result, and the next tick reads again.
    m_listing = false;
    // A listing of a brain the onboarding has left since is not this one's.
    if (onboardingBrain.get() != brain) {
        co_return;
    }
    setIfChanged(brainFiles, std::move(listed.files));
    setIfChanged(brainIntegrations, std::move(listed.integrations));
    // The count only rises: 5 dropped names with 3 rows stored so far stay at 5.
    if (int(brainFiles.get().size()) > totalIndexedFileCount.get()) {
        totalIndexedFileCount.set(int(brainFiles.get().size()));
    }
    detach(refreshKnowledgeStats(), QStringLiteral("[Onboarding] Knowledge figures"));
}

QCoro::Task<void> OnboardingBrain::refreshKnowledgeStats()
{
    QPointer<OnboardingBrain> self(this);
    const std::optional<OnboardingBrainRecord> brain = onboardingBrain.get();
    if (!brain) {
        co_return;
    }
    // The documents are counted again whenever the file count or the run's state moved on, and on
    // every tick while none were found: the store lists a file once its row is written, before its
    // run has saved the full-text index, so a count taken in between reads none and nothing else
    // moves on when the save lands.
    const int seen = totalIndexedFileCount.get() * 4 + (m_intake->isFileIndexing.get() ? 1 : 0)
        + (m_intake->isIndexingComplete.get() ? 2 : 0);
    // `seen` packs the count and both flags into one number, the flags filling 0 to 3 below each
    // multiple of 4. Three files while indexing give 13, and the same three once complete give 14,
    // so the end of a run triggers a new count.
    const bool moved = seen != m_statsSeenCount || brainChunkCount.get() == 0;
    if (totalIndexedFileCount.get() >= 1 && moved && !m_countingChunks) {
        // Noted before the wait, so a change that comes during the count still differs on the next
        // call.
        m_statsSeenCount = seen;
        m_countingChunks = true;
        auto counting = m_brains.documentCount(*brain);
        const qint64 documents = co_await std::move(counting);
        if (!self) {
            co_return;
        }
        self->m_countingChunks = false;
        // The brain may have changed during the wait; a count for the former one is dropped.
        if (self->onboardingBrain.get() == brain) {
            setIfChanged(self->brainChunkCount, documents);
        }
    }
    // The paths are gathered first because `brainFiles` can be replaced during the waits below,
    // which would upset a loop running over it.
    QStringList uncounted;
    for (const OnboardingBrainFile& file : self->brainFiles.get()) {
        if (isPdf(file) && !self->m_pageCounts.contains(file.id) && !self->m_countingPages.contains(file.id)) {
            uncounted << file.id;
        }
    }
    for (const QString& path : uncounted) {
        self->m_countingPages.insert(path);
        auto pages = self->m_brains.pdfPageCount(path);
        const int count = co_await std::move(pages);
        if (!self) {
            co_return;
        }
        self->m_countingPages.remove(path);
        // An unreadable PDF is stored as 0 pages, so it is not opened again on each tick.
        self->m_pageCounts.insert(path, count);
    }
    // Summed over the files listed now, so a kept count for a file that has left adds nothing, and
    // a PDF not yet counted adds 0.
    int total = 0;
    for (const OnboardingBrainFile& file : self->brainFiles.get()) {
        if (isPdf(file)) {
            total += self->m_pageCounts.value(file.id, 0);
        }
    }
    setIfChanged(self->brainPageCount, total);
}

std::optional<int> OnboardingBrain::pageCount(const QString& path) const
{
    const int count = m_pageCounts.value(path, 0);
    // Not counted yet and could not be opened both come out as none, so callers never get a 0.
    return count > 0 ? std::optional<int>(count) : std::nullopt;
}

QList<sources::SourceRow> OnboardingBrain::sourceRows() const
{
    return sources::sourceRows(
        brainFiles.get(), brainProgress.get(), brainIntegrations.get(),
        [this](const QString& path) { return pageCount(path); }, QDateTime::currentDateTime());
}

QString OnboardingBrain::createBrainTitle() const
{
    return hasImportedSources() ? QStringLiteral("Your Duzev Arizi is taking shape")
                                : QStringLiteral("Build your Duzev Arizi");
}

QString OnboardingBrain::createBrainSubtitle() const
{
    return hasImportedSources()
        ? QStringLiteral("We've indexed your content locally. You're ready to ask questions "
                         "and get answers grounded in your own files.")
        : QStringLiteral("Add the content you care about and let AI turn it into answers you can trust.");
}

std::optional<QString> OnboardingBrain::createBrainSkipFootnote() const
{
    if (!hasImportedSources()) {
        return std::nullopt;
    }
    return QStringLiteral("You can add more content later");
}

double OnboardingBrain::brainKnowledgeScore() const
{
    // Uses files and full-text documents only; the PDF page total has no part in it.
    return figures::knowledgeScore(totalIndexedFileCount.get(), brainChunkCount.get());
}

bool OnboardingBrain::sourcesSearchable() const
{
    // A completed intake run settles the question first, whatever the progress entries say.
    if (m_intake->isIndexingComplete.get()) {
        return true;
    }
    if (m_intake->isFileIndexing.get()) {
        return false;
    }
    // Only a try-with-your-file run marks its end; the sheet's sources are searchable once the
    // brain's run has left nothing waiting and its store counts documents.
    const QList<OnboardingProgressEntry>& progress = brainProgress.get();
    const bool running = std::any_of(progress.begin(), progress.end(),
        [](const OnboardingProgressEntry& entry) { return entry.status != OnboardingFileStatus::indexingDone; });
    // An empty progress list counts as not running, so the document count must also be above 0; a
    // brain with nothing stored is not searchable.
    return !running && brainChunkCount.get() > 0;
}

QString OnboardingBrain::brainSourceSummary() const
{
    // "Ready" promises answers from the file: one whose run failed, or that waits for one, is not.
    const QList<OnboardingBrainFile>& files = brainFiles.get();
    const int indexed = int(std::count_if(files.begin(), files.end(),
        [](const OnboardingBrainFile& file) { return file.outcome == OnboardingFileOutcome::indexed; }));
    const QList<OnboardingIntegration>& integrations = brainIntegrations.get();
    const bool connected = std::any_of(integrations.begin(), integrations.end(),
        [](const OnboardingIntegration& integration) { return integration.isActive; });
    if (indexed < 1 && !connected) {
        return QStringLiteral("No sources added yet");
    }
    if (indexed < 1) {
        const auto count = onboardingSourceDisplayNames().size();
        return QString::number(count) + QStringLiteral(" connected ") + countNoun(count, QStringLiteral("source"));
    }
    // Once one file is indexed, connected sources drop out of the text: 2 indexed files and 1
    // connection are reported as 2.
    return countText(indexed, QStringLiteral("source")) + QStringLiteral(" ready on this computer");
}

} // namespace corvane::onboarding

#include "moc_OnboardingBrain.cpp"
