#pragma once

#include "store/StoreTypes.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {
class KeyValueStore;
}

namespace corvane::chat {

/// What the readiness check needs to know about one stored brain.
struct BrainReadinessRecord
{
    QString model;
    bool sharedByOther = false;
    /// The brain's custom instructions.
    std::optional<QString> systemHeadline;
    /// Whether any file row of the brain names a file.
    bool hasAnyFile = false;
};

/// Whether the brain answers from its custom instructions alone: it holds no file and has
/// instructions. A brain shared by another user never does. Every check that skips a brain's
/// index asks this, so a brain is never let through by one and stopped by another.
bool isInstructionOnly(const BrainReadinessRecord& brain);

inline const QString brainFileStatusKeyPrefix = QStringLiteral("brainFileStatus_");
inline const QString brainFileLastCheckKeyPrefix = QStringLiteral("brainFileLastCheck_");
inline const QString fullTextOnlyBrainModel = QStringLiteral("bm25-full-text-search");

struct BrainFileErrorReportingServices
{
    /// Where the last result of each brain is kept; without it every check reads the disk.
    std::shared_ptr<KeyValueStore> defaults;
    /// The folder that holds every brain's index folder.
    std::function<QString()> brainsDirectory;
    /// The brain stored under this safe name; none when there is no such brain.
    std::function<std::optional<BrainReadinessRecord>(const QString& safeName)> findBrain;
    /// The system clock when absent.
    std::function<QDateTime()> now;
};

/// Answers, before the chat sends a question to a brain, whether its index files are there (and
/// the message the brain error banner shows when not), and whether the brain only holds custom
/// instructions. A result is reused for 30 seconds unless the check is forced; the
/// instruction-only answers are kept until a brain or brain-file row is saved. Safe from any
/// thread: the chat screen checks in the background while the composer asks on the GUI thread.
class BrainFileErrorReporting : public QObject
{
    Q_OBJECT
public:
    explicit BrainFileErrorReporting(BrainFileErrorReportingServices services, QObject* parent = nullptr);

    static constexpr double recheckInterval = 30;

    /// A save of the main store: one that touches a brain or brain-file row forgets every
    /// instruction-only answer.
    void contextDidSave(const StoreChanges& changes);
    /// Forgets one brain's answer (by name), or all of them.
    void invalidateInstructionOnlyCache(const std::optional<QString>& brainName = std::nullopt);
    /// The check, forced.
    std::optional<QString> validateBrainFiles(const QString& brainName);
    /// None when the brain is ready, else the message for the user.
    std::optional<QString> validateBrainFilesSync(const QString& brainName, bool forceRefresh = false);
    /// The same check with the brain's record read beforehand (by `findBrain`, where the store
    /// lives): it touches only the disk and the user defaults, so a worker runs it without
    /// waiting on the thread that owns the store.
    std::optional<QString> validateBrainFilesSync(
        const QString& brainName, const std::optional<BrainReadinessRecord>& brain, bool forceRefresh);
    /// The stored brain of that name, read through the store.
    std::optional<BrainReadinessRecord> findBrain(const QString& brainName) const;
    /// Index files kept in cloud storage are not fetched on this system: always false.
    bool downloadBrainFiles(const QString& brainName);
    /// The stored message, "" for a stored success, none when nothing is stored.
    std::optional<QString> getLastBrainFileStatus(const QString& brainName) const;
    void clearCache(const QString& brainName);
    std::optional<QString> refreshBrain(const QString& brainName);
    bool isInstructionOnlyBrain(const QString& brainName);
    /// Whether a question to the brain is searched in its files: a stored brain that holds any,
    /// or one shared by another user (its files are theirs, so its record here lists none).
    bool hasFiles(const QString& brainName) const;

Q_SIGNALS:
    /// Every time instruction-only answers were forgotten; the composer reads its answer again.
    void instructionOnlyCacheDidInvalidate();

private:
    std::optional<QString> validateFile(const QString& path, const QString& fileName) const;
    bool instructionOnlyAnswer(const QString& brainName, const std::optional<BrainReadinessRecord>& brain);
    bool shouldRecheckBrain(const QString& brainName, bool forceRefresh) const;
    void saveBrainFileStatus(const QString& brainName, const QString& errorMessage);
    QString brainFolder(const QString& brainName) const;
    QDateTime now() const;

    BrainFileErrorReportingServices m_services;
    mutable QMutex m_mutex;
    QHash<QString, bool> m_instructionOnlyCache;
};

} // namespace corvane::chat
