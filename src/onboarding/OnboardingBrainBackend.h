#pragma once

#include "brain/ArcQuestionGenerator.h"
#include "foundation/Result.h"
#include "onboarding/FileIntake.h"
#include "vocabulary/ModelPreference.h"

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <memory>
#include <optional>

namespace corvane {
class BrainViewModel;
class FileChooser;
} // namespace corvane

namespace corvane::onboarding {

/// The brain the onboarding builds, as the onboarding knows it.
struct OnboardingBrainRecord
{
    /// The brain's record.
    QUuid objectId;
    /// The key the indexing pipeline reports the brain's runs under.
    QString indexingKey;
    QString name;
    QString icon;
    /// The brain's id, which its own redaction setting is kept under (null where none is stored).
    QUuid brainId;
    bool operator==(const OnboardingBrainRecord&) const = default;
};

/// Where one file of the onboarding brain stands, as its stored record says.
enum class OnboardingFileOutcome
{
    /// In the brain's stores: questions reach its text.
    indexed,
    /// Waiting for (or in) a run.
    waiting,
    /// A run ended without its text in the brain.
    failed,
    /// A kind of file the brain cannot read.
    unsupported,
};

/// One file of the onboarding brain (folders flattened).
struct OnboardingBrainFile
{
    /// The full path.
    QString id;
    /// The last path component.
    QString title;
    /// The brain file's recorded kind ("pdf", …).
    std::optional<QString> type;
    std::optional<QDateTime> createdTime;
    OnboardingFileOutcome outcome = OnboardingFileOutcome::indexed;
    /// Why a failed file is not in the brain, in the indexing's own words; empty otherwise.
    QString failure;
    /// For a web page: the name it goes by among the sources (its title, else its address).
    std::optional<QString> webPageName;
    bool operator==(const OnboardingBrainFile&) const = default;
};

/// What a question found in the onboarding brain: the passages' text for the prompt and the sources
/// they came from, in the order the passages were given, each once.
struct OnboardingBrainContext
{
    QString context;
    /// The paths or addresses of the passages' documents.
    QStringList sources;
};

/// One connected source of the onboarding brain.
struct OnboardingIntegration
{
    std::optional<QString> title;
    std::optional<QString> integrationType;
    bool isActive = false;
    bool operator==(const OnboardingIntegration&) const = default;
};

/// What a brain holds: its files, flattened in the order the records give them, and its integrations.
struct OnboardingBrainListing
{
    QList<OnboardingBrainFile> files;
    QList<OnboardingIntegration> integrations;
};

/// How far one file of an indexing run has got.
enum class OnboardingFileStatus
{
    queued,
    beginIndexing,
    indexingDone,
};

/// One file of the indexing run in progress, with the brain the run is for.
struct OnboardingProgressEntry
{
    /// The `indexingKey` of the brain being indexed.
    QString brainKey;
    QString path;
    std::optional<QString> displayName;
    OnboardingFileStatus status = OnboardingFileStatus::queued;
    bool operator==(const OnboardingProgressEntry&) const = default;
};

/// What the onboarding brain asks of the program: the brain's record, its indexing runs and what
/// they have written, and the models that answer about it. The program implements it over its
/// brain controller, indexing pipeline and AI services; tests give a double. GUI thread.
class OnboardingBrainBackend
{
public:
    virtual ~OnboardingBrainBackend() = default;

    /// Whether `name` can name a brain: no brain but `except` has it or its folder name, in any case.
    virtual bool isBrainNameFree(const QString& name, const std::optional<QUuid>& except) const = 0;
    /// Creates and saves a brain (full-text search only) under a name `isBrainNameFree` accepted
    /// (or a starter brain's name); an empty `icon` keeps the record's default icon. None when it
    /// could not be saved.
    virtual std::optional<OnboardingBrainRecord> createBrain(const QString& name, const QString& icon) = 0;
    /// Saves a new name and icon of the brain; false when the save was refused.
    virtual bool saveIdentity(const OnboardingBrainRecord& brain) = 0;
    /// Adds the files to the brain and indexes it; ends when that run has ended, with its outcome.
    virtual QCoro::Task<IntakeRunOutcome> indexFiles(OnboardingBrainRecord brain, QStringList paths) = 0;
    /// The brain's files and integrations, read off the GUI thread (the onboarding asks twice a
    /// second while a run goes on); nothing when the brain or the store is gone.
    virtual QCoro::Task<OnboardingBrainListing> listing(OnboardingBrainRecord brain) = 0;
    /// The files of the run in progress, whatever brain it is for.
    virtual QList<OnboardingProgressEntry> progressEntries() const = 0;
    /// The documents in the brain's full-text store, read off the GUI thread; 0 when there is none.
    virtual QCoro::Task<qint64> documentCount(OnboardingBrainRecord brain) = 0;
    /// The pages of a PDF document, read off the GUI thread; 0 when it cannot be opened.
    virtual QCoro::Task<int> pdfPageCount(QString path) = 0;
    /// The folder the onboarding's sample documents are copied under.
    virtual QString dataFolder() const = 0;
    /// Asks the user for files or a folder to add.
    virtual FileChooser& fileChooser() = 0;
    /// The brain controller the add-sources sheet works through, with the onboarding brain selected;
    /// null where there is none (the sheet then opens empty).
    virtual BrainViewModel* brainController(const OnboardingBrainRecord& brain) = 0;

    /// The context for a question from the brain; empty when nothing was found or it failed. The
    /// search's helper requests redact in `redactionScope`, the asking conversation's, so a person
    /// keeps the placeholder the conversation gave them.
    virtual QCoro::Task<OnboardingBrainContext> brainContext(
        OnboardingBrainRecord brain, QString question, ModelPreference model, QString redactionScope)
        = 0;
    /// A few passages of the brain that share words with the question, read on this computer with no model asked
    /// (`BrainContextSource::passagesSharingWordsWith`); none by default.
    virtual QCoro::Task<QStringList> passagesSharingWordsWith(OnboardingBrainRecord brain, QString question)
    {
        static_cast<void>(brain);
        static_cast<void>(question);
        co_return QStringList();
    }
    /// Suggested first questions about the brain's files from the cloud model; throws on failure.
    virtual QCoro::Task<QList<GeneratedQuestion>> cloudQuestions(OnboardingBrainRecord brain, QStringList fileNames)
        = 0;
    /// Forgets the questions kept for the brain, so no surface offers them later.
    virtual void clearQuestions(const OnboardingBrainRecord& brain) = 0;
};

} // namespace corvane::onboarding
