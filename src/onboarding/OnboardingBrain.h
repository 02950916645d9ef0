#pragma once

#include "foundation/Observable.h"
#include "onboarding/FileIntake.h"
#include "onboarding/OnboardingBrainBackend.h"
#include "onboarding/OnboardingSources.h"
#include "platform/FileChooser.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <optional>
#include <utility>

namespace corvane::onboarding {

/// The brain the user builds on the create-brain and try-with-your-file pages: its record and
/// identity, the files taken in, and the runs, files and figures read back from it. GUI thread only.
class OnboardingBrain : public ObservableObject
{
    Q_OBJECT
public:
    explicit OnboardingBrain(OnboardingBrainBackend& brains, QObject* parent = nullptr);
    ~OnboardingBrain() override;

    /// The starter brains `createStarterBrains()` makes in one go.
    Published<QStringList> brainNameArray { this,
        QStringList { QStringLiteral("Personal"), QStringLiteral("Work"), QStringLiteral("Bookmarks"),
            QStringLiteral("Project - 01") } };
    /// Makes one brain (full-text search, default icon) per name of `brainNameArray`, after dropping
    /// repeated names (exact case) and empty ones and leaving out names another brain already holds
    /// in any letter case.
    void createStarterBrains();
    /// The brain built during the onboarding; none until the first source is added.
    Published<std::optional<OnboardingBrainRecord>> onboardingBrain { this };
    /// The name typed for the brain; the brain is renamed only when the typing is finished
    /// (`syncOnboardingBrainIdentityIfNeeded`), never rewritten while typed.
    Published<QString> selectedBrainName { this, QStringLiteral("My Brain") };
    Published<QString> selectedBrainIcon { this, QStringLiteral("brain.head.profile") };
    /// The files taken in: their names, whether their runs go on, and how they ended.
    FileIntake& fileIntake() { return *m_intake; }
    const FileIntake& fileIntake() const { return *m_intake; }
    /// The number of the brain's sources as the pages show it.
    Published<int> totalIndexedFileCount { this, 0 };
    /// The onboarding brain's entries of the indexing run in progress, ordered for showing.
    Published<QList<OnboardingProgressEntry>> brainProgress { this };
    Published<QList<OnboardingBrainFile>> brainFiles { this };
    Published<QList<OnboardingIntegration>> brainIntegrations { this };
    /// Documents in the brain's full-text store; 0 until counted.
    Published<qint64> brainChunkCount { this, 0 };
    /// Pages of the brain's PDF files; 0 while none is known.
    Published<int> brainPageCount { this, 0 };

    /// The typed name trimmed; else the brain's name; else "My Brain".
    QString selectedBrainNameDisplay() const;
    /// Makes the onboarding brain when there is none yet (a free name from the typed one); true
    /// once it exists.
    bool ensureOnboardingBrainCreatedIfNeeded();
    /// Renames the brain to a free form of the typed name and gives it the chosen icon, unless its
    /// identity is locked; writes the resolved name back to the field's value.
    void syncOnboardingBrainIdentityIfNeeded();
    /// Sources are imported or being indexed: the name can no longer change.
    bool isBrainIdentityLocked() const;
    bool hasImportedSources() const;
    /// The dropped file names; without any, the names of the brain's active connected sources.
    QStringList onboardingSourceDisplayNames() const;
    /// Hands local files and folders to the brain (creating it when needed); how many files were
    /// accepted.
    int handleDroppedFile(const QList<QUrl>& urls);
    /// Copies the samples (resource name, file name) into the brain's own samples folder (never
    /// over an existing file) and hands them over as one drop.
    void addSampleDocuments(const QList<std::pair<QString, QString>>& samples);
    /// Lets the user pick files (or one folder) and hands them over as a drop; a cancelled choice
    /// changes nothing and creates no brain.
    QCoro::Task<void> browseFiles(FileChoiceKind kind);
    /// The folder the brain's sample documents are copied into; empty without a brain.
    QString samplesFolder() const;
    /// Follows the brain's runs and sources every half second while a brain page is shown.
    void startIndexingWatch();
    void stopIndexingWatch();
    bool isIndexingWatchRunning() const { return m_watch.isActive(); }
    /// One look at the brain's runs, files and figures (what the watch does on every tick).
    void checkIndexingStatus();
    /// After sources were added elsewhere (the add-sources sheet): the brain's rows read again.
    void refreshOnboardingSources() { checkIndexingStatus(); }
    /// Reads the brain's files and connected sources from its store, then its figures.
    QCoro::Task<void> refreshListing(OnboardingBrainRecord brain);
    /// The brain controller the add-sources sheet adds through (the onboarding brain selected);
    /// null without a brain or where the program has none.
    BrainViewModel* brainController();
    /// The create-brain page's rows, read afresh.
    QList<sources::SourceRow> sourceRows() const;
    std::optional<int> pageCount(const QString& path) const;
    QString createBrainTitle() const;
    QString createBrainSubtitle() const;
    std::optional<QString> createBrainSkipFootnote() const;
    double brainKnowledgeScore() const;
    /// The brain's sources can be searched: the last try-with-your-file run ended, or the sources
    /// added otherwise (the sources sheet of the create page) are in the brain's store with no
    /// indexing of the brain under way.
    bool sourcesSearchable() const;
    /// "No sources added yet", "n connected sources" or "n sources ready on this computer".
    QString brainSourceSummary() const;

private:
    /// An indexer that runs the intake's batches on the onboarding brain.
    class BrainIndexer : public OnboardingIndexer
    {
    public:
        explicit BrainIndexer(OnboardingBrain& brain)
            : m_brain(brain)
        { }
        QCoro::Task<IntakeRunOutcome> indexFiles(QStringList paths) override;

    private:
        OnboardingBrain& m_brain;
    };
    QCoro::Task<void> refreshKnowledgeStats();

    OnboardingBrainBackend& m_brains;
    std::unique_ptr<BrainIndexer> m_indexer;
    std::unique_ptr<FileIntake> m_intake;
    QTimer m_watch;
    int m_statsSeenCount = -1;
    bool m_countingChunks = false;
    bool m_listing = false;
    QHash<QString, int> m_pageCounts;
    QSet<QString> m_countingPages;
};

} // namespace corvane::onboarding
