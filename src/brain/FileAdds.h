#pragma once

#include "brain/IndexingStartOutcome.h"
#include "brain/InterruptedAddOffers.h"
#include "brain/InterruptedAdds.h"
#include "brain/LumenoErrorItem.h"
#include "platform/FileChooser.h"
#include "store/Entities.h"

#include <QCoro/QCoroTask>

#include <chrono>

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {

/// What adds of files and notes ask of the brains they go into: the brain controller's records,
/// its selection, its indexing runs and its banners.
class FileAddHost
{
public:
    virtual ~FileAddHost() = default;
    /// The brain of this record id as the store holds it now.
    virtual std::optional<BrainItemNew> storedBrain(const QUuid& objectId) const = 0;
    /// The selected brain, as the brain surfaces show it.
    virtual std::optional<BrainItemNew> selectedBrain() const = 0;
    /// Told each time the user starts adding files to a brain.
    virtual void filesUploadStarted() = 0;
    /// Puts the rows into the brain and indexes it, the way every add of the controller does.
    /// `askPasswordsFor`: what the user chose by hand, whose locked PDFs are asked for a password.
    virtual QCoro::Task<IndexingStartOutcome> index(std::optional<QUuid> brain, IndexingRowsAdd addRows,
        std::function<void(IndexingStartOutcome)> onOutcome, QStringList askPasswordsFor)
        = 0;
    /// Whether any brain holds the indexing lock now.
    virtual bool lockHeld() const = 0;
    /// Shows a banner on the brain surfaces, and closes the one with this id.
    virtual void showBanner(const LumenoErrorItem& banner) = 0;
    virtual void closeBanner(const QUuid& bannerId) = 0;
    /// Shows a warning banner that closes by itself.
    virtual void warn(const QString& message) = 0;
};

/// What adds of files and notes are built over.
struct FileAddServices
{
    /// The brains the adds go into; every add goes through it, so it must be given.
    std::shared_ptr<FileAddHost> host;
    /// Where adds under way are put on record; without it they go without one.
    QString brainsDirectory;
    /// Asks the user for files or a folder to add; none in a program without windows.
    std::shared_ptr<FileChooser> fileChooser;
    /// What the brain lists of an add cut short; none: its banner names what was chosen.
    InterruptedAddOffers::KeptOf keptOf;
};

/// Adds of files and folders on this computer, and of notes, to a brain: the chosen paths looked up
/// on disk off the GUI thread, each add kept on record while it runs so that one cut short by the
/// program's end is offered again at the next launch, and the rows handed to the brain's
/// indexing. GUI thread.
class FileAdds : public QObject
{
    Q_OBJECT
public:
    explicit FileAdds(FileAddServices services, QObject* parent = nullptr);

    /// Files the user chose or dropped are on their way into a run: looked up on disk, put on
    /// record, the run started, and the run itself. Longer than the run's own `isLoading`.
    bool isAddingFiles() const { return *m_filesBeingAdded > 0; }

    /// Adds `paths` to the brain selected when called (a later change of selection does not move the
    /// run) and indexes it; resolves once the run has ended, with the outcome of the start.
    /// `onOutcome` hears that outcome as soon as it is known.
    QCoro::Task<IndexingStartOutcome> startIndexing(
        QStringList paths, std::function<void(IndexingStartOutcome)> onOutcome = {});
    /// The same for the brain of `objectId`, whichever brain is selected: the palette adds to the
    /// brain the user names there without moving the main window to it. Refused like any run
    /// while a brain holds the indexing lock.
    QCoro::Task<IndexingStartOutcome> addFilesToBrain(
        QUuid objectId, QStringList paths, std::function<void(IndexingStartOutcome)> onOutcome = {});
    /// Lets the user pick what `kind` offers and indexes it into the brain selected when the
    /// chooser opened. A brain another user shared is refused with a banner; a cancelled choice
    /// adds nothing.
    QCoro::Task<std::optional<IndexingStartOutcome>> openFinderToSelectFileOrFolder(
        FileChoiceKind kind = FileChoiceKind::FilesAndFolders);

    /// Adds notes written for the brain of `objectId` (captured text, a workflow's note) as rows of
    /// the notes kind and indexes them, whichever brain is selected. A note is on disk already when
    /// it gets here, so while any brain holds the indexing lock it waits (looking again every
    /// `noteRetryInterval`) instead of being refused. Resolves once its run has ended.
    QCoro::Task<IndexingStartOutcome> indexNotes(QUuid objectId, QStringList paths);
    /// How long a note waits before it looks at the indexing lock again.
    std::chrono::milliseconds noteRetryInterval { std::chrono::seconds(5) };

    /// One banner for each add on record as cut short whose brain is still stored.
    QList<LumenoErrorItem> offerInterrupted();
    /// The banners shown now: an add whose banner the user closed is no longer offered.
    void followBanners(const QList<LumenoErrorItem>& banners);
    /// The button of a banner naming only some of the entries an add left out: it opens the list.
    static inline const QString showAllTitle = QStringLiteral("Show all");
    /// Runs what the banner with this id offers (its `actionTitle`), and closes it; nothing for a
    /// banner that offers nothing.
    void actOnBanner(const QUuid& bannerId);
    /// Adds again what an add cut short by the program's end had chosen (the interrupted add
    /// `addId` on record): what was indexed already is not embedded again, the rest is indexed.
    QCoro::Task<IndexingStartOutcome> addInterrupted(QUuid addId);
    /// The adds on record as cut short; none without a brains directory.
    QList<InterruptedAdds::Add> interruptedAdds() const { return m_addOffers.adds(); }

private:
    /// `replacing`: an interrupted add on record that this one takes over, dropped from the
    /// record once this one is on it.
    QCoro::Task<IndexingStartOutcome> indexFilesInto(std::optional<QUuid> target, QStringList paths,
        std::function<void(IndexingStartOutcome)> onOutcome, std::optional<QUuid> replacing = std::nullopt);
    void showBanner(const LumenoErrorItem& banner);

    FileAddServices m_services;
    /// Each add of files is on record while it runs; the ones cut short are offered again.
    InterruptedAddOffers m_addOffers;
    /// Shared with the adds under way, which may outlive this.
    std::shared_ptr<int> m_filesBeingAdded = std::make_shared<int>(0);
    /// The whole list each banner of left-out entries opens into, by banner id.
    QHash<QUuid, QString> m_skippedLists;
};

} // namespace corvane
