#include "brain/FileAdds.h"

#include <algorithm>

#include "brain/BrainFileGraph.h"
#include "brain/BrainFileHub.h"
#include "brain/BrainFileSync.h"
#include "brain/BrainSelection.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"

#include <QCoro/QCoroTimer>
#include <QPointer>
#include <QScopeGuard>

#include <utility>
#include <vector>

namespace corvane {

FileAdds::FileAdds(FileAddServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    if (!m_services.brainsDirectory.isEmpty()) {
        m_addOffers = InterruptedAddOffers(std::make_shared<InterruptedAdds>(m_services.brainsDirectory));
    }
}

QList<LumenoErrorItem> FileAdds::offerInterrupted()
{
    return m_addOffers.offerAll(
        [this](const InterruptedAdds::Add& add) -> std::optional<QString> {
            const std::optional<BrainItemNew> stored = m_services.host->storedBrain(add.brain);
            return stored ? std::optional(stored->name.value_or(add.brainName)) : std::nullopt;
        },
        m_services.keptOf);
}

void FileAdds::showBanner(const LumenoErrorItem& banner)
{
    m_services.host->showBanner(banner);
}

QCoro::Task<IndexingStartOutcome> FileAdds::startIndexing(
    QStringList paths, std::function<void(IndexingStartOutcome)> onOutcome)
{
    const std::optional<BrainItemNew> selected = m_services.host->selectedBrain();
    // The run is for the brain selected now: a caller that selects a brain only for the call (the
    // assistant, from the general chat) has put the selection back before the walk below ends.
    const std::optional<QUuid> target = selected ? std::optional(selected->objectId) : std::nullopt;
    auto indexing = indexFilesInto(target, std::move(paths), std::move(onOutcome));
    co_return co_await std::move(indexing);
}

QCoro::Task<IndexingStartOutcome> FileAdds::addFilesToBrain(
    QUuid objectId, QStringList paths, std::function<void(IndexingStartOutcome)> onOutcome)
{
    auto indexing = indexFilesInto(objectId, std::move(paths), std::move(onOutcome));
    co_return co_await std::move(indexing);
}

QCoro::Task<IndexingStartOutcome> FileAdds::indexFilesInto(std::optional<QUuid> target, QStringList paths,
    std::function<void(IndexingStartOutcome)> onOutcome, std::optional<QUuid> replacing)
{
    m_services.host->filesUploadStarted();
    const std::shared_ptr<int> adding = m_filesBeingAdded;
    ++*adding;
    const auto added = qScopeGuard([adding] { --*adding; });
    const int passed = int(paths.size());
    const std::optional<BrainItemNew> stored = target ? m_services.host->storedBrain(*target) : std::nullopt;
    // On record until the run has ended: a crash or a quit before then leaves the add for the
    // next launch to offer again. The record is written on the walk's worker, before the walk and
    // so before the run writes anything: its flush to the disk does not hold the window.
    std::shared_ptr<InterruptedAdds> records = m_addOffers.record();
    const bool recordIt = stored.has_value();
    const QUuid recordBrain = stored ? stored->objectId : QUuid();
    const QString recordName = stored ? stored->name.value_or(QString()) : QString();
    auto onRecord = std::make_shared<std::optional<QUuid>>();
    const QStringList ignored = stored ? stored->ignoreFileArray.value_or(QStringList()) : QStringList();
    // The chosen files and folders are looked up on disk on a worker: a folder of thousands of
    // files would hold the window for as long. With nothing chosen (the rows to index are marked
    // already) the run starts at once.
    using Entries = std::vector<Result<std::optional<BrainFileHub::LocalEntry>>>;
    QPointer<FileAdds> self(this);
    std::shared_ptr<const Entries> walked = std::make_shared<Entries>();
    if (!paths.isEmpty()) {
        auto walking = offload([paths, ignored, records, recordIt, recordBrain, recordName, replacing, onRecord] {
            bool replaced = !recordIt;
            if (records && recordIt) {
                if (Result<QUuid> recorded = records->begin(recordBrain, recordName, paths)) {
                    *onRecord = *recorded;
                    replaced = true;
                } else {
                    print("An add goes without its record: ", recorded.error());
                }
            }
            // Only once the new record is on the disk may the one it replaces go: the files are on
            // record once at every moment.
            if (records && replacing && replaced) {
                if (Result<void> ended = records->end(*replacing); !ended) {
                    print("An interrupted add stays on record: ", ended.error());
                }
            }
            auto entries = std::make_shared<Entries>();
            entries->reserve(size_t(paths.size()));
            for (const QString& path : paths) {
                entries->push_back(BrainFileHub::getAllLocalFiles(path, ignored));
            }
            return entries;
        });
        walked = co_await std::move(walking);
        if (!self) {
            co_return IndexingStartOutcome::rejected(BrainSelection::brainNotLoadedMessage);
        }
        // What the walk left out is said before the run starts: the run goes on with the rest.
        QList<BrainFileHub::SkippedEntry> skipped;
        for (qsizetype i = 0; i < qsizetype(walked->size()); ++i) {
            const Result<std::optional<BrainFileHub::LocalEntry>>& entry = (*walked)[size_t(i)];
            if (!entry && walked->size() > 1) {
                skipped.append({ paths[i], entry.error().message() });
            } else if (entry && entry->has_value()) {
                skipped += (*entry)->skipped;
            }
        }
        if (!skipped.isEmpty()) {
            LumenoErrorItem banner;
            banner.message = BrainFileHub::describeSkipped(skipped);
            banner.type = LumenoErrorType::warning;
            if (skipped.size() > BrainFileHub::namedSkipped) {
                // The sentence names only the first few; the others are one click away, so the
                // banner stays until the user has read it or closed it.
                banner.actionTitle = showAllTitle;
                m_skippedLists.insert(banner.id,
                    banner.message.left(banner.message.indexOf(u':') + 1) + u'\n'
                        + BrainFileHub::listSkipped(skipped, paths));
            } else {
                banner.autoDismissAfter = 12.0;
            }
            showBanner(banner);
        }
    }
    // The walk's entries are the rows' only until the rows are made: this add waits for the whole
    // run, and a choice of 40,000 files holds as many entries.
    IndexingRowsAdd addRows = [walked = std::move(walked), passed](
                                  const BrainItemNew& target, BrainFileGraph& graph, QList<QUuid>& roots) mutable {
        // What is added follows the brain's auto-sync as it is now.
        BrainFileHub::LocalRowOptions options;
        options.isAutoSync = target.autoSync;
        int added = 0;
        const bool rootsBefore = !roots.isEmpty();
        std::optional<QString> firstError;
        static const Entries none;
        const std::shared_ptr<const Entries> entries = std::exchange(walked, nullptr);
        for (const Result<std::optional<BrainFileHub::LocalEntry>>& entry : entries ? *entries : none) {
            // One chosen path that cannot be read leaves the others to be added; it was named above.
            if (!entry) {
                firstError = firstError.value_or(entry.error().message());
                continue;
            }
            if (!entry->has_value()) {
                continue;
            }
            roots.append(BrainFileHub::addLocalRows(graph, **entry, options));
            ++added;
        }
        return (added > 0 || (passed == 0 && rootsBefore))
            ? IndexingStartOutcome::started(passed)
            : IndexingStartOutcome::nothingIndexable(firstError.value_or(IndexingStartOutcome::nothingReadableReason));
    };
    // What the user chose or dropped is theirs to unlock.
    auto indexing = m_services.host->index(target, std::move(addRows), std::move(onOutcome), paths);
    IndexingStartOutcome outcome = co_await std::move(indexing);
    if (self && *onRecord) {
        // Off the window's thread too: the report is in and the window busy showing it.
        auto ending = offload([records, id = **onRecord] { return records->end(id); });
        if (Result<void> ended = co_await std::move(ending); !ended) {
            print("An add that ended stays on record: ", ended.error());
        }
    }
    co_return outcome;
}

QCoro::Task<IndexingStartOutcome> FileAdds::indexNotes(QUuid objectId, QStringList paths)
{
    QPointer<FileAdds> self(this);
    const auto lockHeld = [self] {
        return self && self->m_services.host->lockHeld();
    };
    for (;;) {
        while (lockHeld()) {
            auto waiting = QCoro::sleepFor(noteRetryInterval);
            co_await std::move(waiting);
        }
        if (!self) {
            co_return IndexingStartOutcome::rejected(BrainSelection::brainNotLoadedMessage);
        }
        const int passed = int(paths.size());
        IndexingRowsAdd addRows = [paths, passed](
                                      const BrainItemNew& target, BrainFileGraph& graph, QList<QUuid>& roots) {
            BrainFileHub::LocalRowOptions options;
            options.brainFileType = brainfile::typeNotes;
            options.isAutoSync = target.autoSync;
            int added = 0;
            for (const QString& path : paths) {
                Result<std::optional<BrainFileHub::LocalEntry>> entry
                    = BrainFileHub::getAllLocalFiles(path, target.ignoreFileArray.value_or(QStringList()));
                if (entry && entry->has_value()) {
                    roots.append(BrainFileHub::addLocalRows(graph, **entry, options));
                    ++added;
                }
            }
            return added > 0 ? IndexingStartOutcome::started(passed)
                             : IndexingStartOutcome::nothingIndexable(IndexingStartOutcome::nothingReadableReason);
        };
        auto indexing = m_services.host->index(objectId, std::move(addRows), {}, {});
        const IndexingStartOutcome outcome = co_await std::move(indexing);
        // Another run may have taken the lock between the look and the start; the note waits again.
        if (!self
            || !(outcome.kind == IndexingStartOutcome::Kind::Rejected
                && outcome.reason == IndexingStartOutcome::lockHeldReason)) {
            co_return outcome;
        }
        print("A note waits for the indexing lock");
    }
}

QCoro::Task<std::optional<IndexingStartOutcome>> FileAdds::openFinderToSelectFileOrFolder(FileChoiceKind kind)
{
    if (!m_services.fileChooser) {
        co_return std::nullopt;
    }
    QPointer<FileAdds> self(this);
    // The files go to the brain the chooser was opened for: a selection that moves while it is open
    // (a list reload, the brain list of another window) must not carry them into another brain.
    const std::optional<BrainItemNew> opened = m_services.host->selectedBrain();
    FileChoiceRequest request;
    request.kind = kind;
    request.allowsMultiple = kind != FileChoiceKind::Folder;
    auto choosing = m_services.fileChooser->choose(request);
    const QStringList chosen = co_await std::move(choosing);
    if (!self || chosen.isEmpty()) {
        co_return std::nullopt;
    }
    if (opened && opened->sharedByOther) {
        m_services.host->warn(QStringLiteral("You can't add data to this brain as it is shared by another user."));
        co_return std::nullopt;
    }
    auto indexing = opened ? addFilesToBrain(opened->objectId, chosen) : startIndexing(chosen);
    co_return co_await std::move(indexing);
}

void FileAdds::followBanners(const QList<LumenoErrorItem>& banners)
{
    m_addOffers.forgetClosed(banners);
    m_skippedLists.removeIf([&banners](const auto& list) {
        return std::none_of(
            banners.cbegin(), banners.cend(), [&list](const LumenoErrorItem& b) { return b.id == list.key(); });
    });
}

void FileAdds::actOnBanner(const QUuid& bannerId)
{
    if (const auto list = m_skippedLists.constFind(bannerId); list != m_skippedLists.cend()) {
        // The banner opens into the whole list, which stays until it is closed.
        LumenoErrorItem opened;
        opened.message = *list;
        opened.type = LumenoErrorType::warning;
        m_skippedLists.erase(list);
        m_services.host->closeBanner(bannerId);
        showBanner(opened);
        return;
    }
    const std::optional<QUuid> add = m_addOffers.take(bannerId);
    if (!add) {
        return;
    }
    m_services.host->closeBanner(bannerId);
    detach(addInterrupted(*add), QStringLiteral("An interrupted add, added again"));
}

QCoro::Task<IndexingStartOutcome> FileAdds::addInterrupted(QUuid addId)
{
    std::optional<InterruptedAdds::Add> found;
    for (const InterruptedAdds::Add& add : m_addOffers.adds()) {
        if (add.id == addId) {
            found = add;
        }
    }
    if (!found) {
        co_return IndexingStartOutcome::rejected(BrainSelection::brainNotLoadedMessage);
    }
    auto adding = indexFilesInto(found->brain, found->paths, {}, addId);
    QPointer<FileAdds> self(this);
    IndexingStartOutcome outcome = co_await std::move(adding);
    if (self && outcome.kind == IndexingStartOutcome::Kind::Rejected) {
        // Refused (another brain is being indexed): the add stays on offer, as it was.
        if (Result<QUuid> again = m_addOffers.record()->begin(found->brain, found->brainName, found->paths)) {
            InterruptedAdds::Add kept = *found;
            kept.id = *again;
            const LumenoErrorItem banner = m_addOffers.offer(kept, found->brainName);
            showBanner(banner);
        }
    }
    co_return outcome;
}

} // namespace corvane

#include "moc_FileAdds.cpp"
