/*
 * Checks that a brain's index files are on disk and words the message when one is missing. A check
 * first asks whether the brain is instruction-only, then may reuse the outcome kept in the
 * key-value store, and otherwise looks at the files and stores what it found. Instruction-only
 * answers are cached under a mutex by cleaned brain name, and a save touching brains or their
 * files empties that cache.
 */
#include "chat/BrainFileErrorReporting.h"

#include "chat/ChatThreadStore.h"
#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "store/BrainRecords.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QThread>

namespace corvane::chat {

BrainFileErrorReporting::BrainFileErrorReporting(BrainFileErrorReportingServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{ }

QDateTime BrainFileErrorReporting::now() const
{
    return m_services.now ? m_services.now() : QDateTime::currentDateTimeUtc();
}

QString BrainFileErrorReporting::brainFolder(const QString& brainName) const
{
    const QString directory = m_services.brainsDirectory ? m_services.brainsDirectory() : QString();
    return QDir(directory).filePath(brainIndexFolderName(removeSpecialCharsFromString(brainName)));
}

void BrainFileErrorReporting::contextDidSave(const StoreChanges& changes)
{
    if (!changes.entities.contains(QStringLiteral("BrainItemNew"))
        && !changes.entities.contains(QStringLiteral("BrainFiles"))) {
        return;
    }
    if (QThread::currentThread() == thread()) {
        invalidateInstructionOnlyCache();
        return;
    }
    // A save may be reported from another thread. Queueing moves the clearing, and the signal that
    // follows it, to this object's own thread.
    QPointer<BrainFileErrorReporting> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self) {
                self->invalidateInstructionOnlyCache();
            }
        },
        Qt::QueuedConnection);
}

void BrainFileErrorReporting::invalidateInstructionOnlyCache(const std::optional<QString>& brainName)
{
    {
        // The lock ends with this block, before the signal, so a directly connected slot can ask
        // for an answer again without the mutex still being held.
        QMutexLocker lock(&m_mutex);
        if (brainName) {
            m_instructionOnlyCache.remove(removeSpecialCharsFromString(*brainName));
        } else {
            m_instructionOnlyCache.clear();
        }
    }
    Q_EMIT instructionOnlyCacheDidInvalidate();
}

std::optional<QString> BrainFileErrorReporting::validateBrainFiles(const QString& brainName)
{
    // Forcing passes over the stored outcome, then overwrites it; a cached instruction-only answer
    // still ends the check first.
    return validateBrainFilesSync(brainName, true);
}

std::optional<QString> BrainFileErrorReporting::refreshBrain(const QString& brainName)
{
    return validateBrainFilesSync(brainName, true);
}

std::optional<BrainReadinessRecord> BrainFileErrorReporting::findBrain(const QString& brainName) const
{
    return m_services.findBrain ? m_services.findBrain(removeSpecialCharsFromString(brainName)) : std::nullopt;
}

std::optional<QString> BrainFileErrorReporting::validateBrainFilesSync(const QString& brainName, bool forceRefresh)
{
    return validateBrainFilesSync(brainName, findBrain(brainName), forceRefresh);
}

std::optional<QString> BrainFileErrorReporting::validateBrainFilesSync(
    const QString& brainName, const std::optional<BrainReadinessRecord>& brain, bool forceRefresh)
{
    // Comes before any look at the disk: a brain without files has no index to find and would
    // otherwise be told to re-index. Nothing is stored on this way out.
    if (instructionOnlyAnswer(brainName, brain)) {
        return std::nullopt;
    }
    // The general chat has no files and no stored brain; a brain the user called "default" has a
    // record of its own and is checked like any brain.
    if (!brain && isGeneralChat(brainName, std::nullopt)) {
        return std::nullopt;
    }
    const QString folder = brainFolder(brainName);
    if (!shouldRecheckBrain(brainName, forceRefresh)) {
        // Three cases: no stored value means nothing is known and the files are checked, an empty
        // text means the last check passed, and other text is the message to repeat.
        if (const std::optional<QString> stored = getLastBrainFileStatus(brainName)) {
            return stored->isEmpty() ? std::nullopt : stored;
        }
    }
    // A brain that cannot be found is checked as a vector brain.
    std::optional<QString> message;
    if (brain && brain->model == fullTextOnlyBrainModel) {
        message = validateFile(QDir(folder).filePath(QStringLiteral("docs.sqlite")), QStringLiteral("docs.sqlite"));
    } else {
        // The second file is looked at only when the first is there, so the message names the
        // first one missing.
        message = validateFile(QDir(folder).filePath(QStringLiteral("index.faiss")), QStringLiteral("index.faiss"));
        if (!message) {
            message = validateFile(QDir(folder).filePath(QStringLiteral("index.json")), QStringLiteral("index.json"));
        }
    }
    saveBrainFileStatus(brainName, message.value_or(QString()));
    return message;
}

std::optional<QString> BrainFileErrorReporting::validateFile(const QString& path, const QString& fileName) const
{
    // Only existence is tested, not content: an empty file passes. When the file is missing, its
    // folder decides whether the message names the file or the whole directory.
    const QFileInfo file(path);
    if (file.exists()) {
        return std::nullopt;
    }
    if (file.dir().exists()) {
        return QStringLiteral("Brain file '") + fileName
            + QStringLiteral("' is missing from brain directory. Please re-index this brain.");
    }
    return QStringLiteral("Brain directory is missing. Please re-index this brain.");
}

// Fetches nothing: it logs a failure for each index file and answers false whatever the brain.
bool BrainFileErrorReporting::downloadBrainFiles(const QString& brainName)
{
    Q_UNUSED(brainName);
    for (const QString& name :
        { QStringLiteral("index.faiss"), QStringLiteral("index.json"), QStringLiteral("docs.sqlite") }) {
        print(QStringLiteral("Failed to trigger download for ") + name
            + QStringLiteral(": the brains folder is not kept in cloud storage on this system"));
    }
    return false;
}

std::optional<QString> BrainFileErrorReporting::getLastBrainFileStatus(const QString& brainName) const
{
    if (!m_services.defaults) {
        return std::nullopt;
    }
    const std::optional<QVariant> stored = m_services.defaults->value(brainFileStatusKeyPrefix + brainName);
    if (!stored) {
        return std::nullopt;
    }
    return stored->toString();
}

bool BrainFileErrorReporting::shouldRecheckBrain(const QString& brainName, bool forceRefresh) const
{
    if (forceRefresh || !m_services.defaults) {
        return true;
    }
    const std::optional<QVariant> stored = m_services.defaults->value(brainFileLastCheckKeyPrefix + brainName);
    // A value of another type cannot be compared with the clock, so it counts as never checked.
    if (!stored || stored->typeId() != QMetaType::QDateTime) {
        return true;
    }
    // The interval is in seconds, the difference in milliseconds. With an interval of 60, an
    // outcome 59,999 ms old is reused and one 60,000 ms old is checked again.
    return stored->toDateTime().msecsTo(now()) >= qint64(recheckInterval * 1000);
}

void BrainFileErrorReporting::saveBrainFileStatus(const QString& brainName, const QString& errorMessage)
{
    if (!m_services.defaults) {
        return;
    }
    // Both keys carry the name as passed, not the cleaned one the cache uses, so reading and
    // clearing need the same spelling.
    m_services.defaults->setValue(brainFileStatusKeyPrefix + brainName, errorMessage);
    m_services.defaults->setValue(brainFileLastCheckKeyPrefix + brainName, now());
}

void BrainFileErrorReporting::clearCache(const QString& brainName)
{
    if (m_services.defaults) {
        m_services.defaults->remove(brainFileStatusKeyPrefix + brainName);
        m_services.defaults->remove(brainFileLastCheckKeyPrefix + brainName);
    }
    invalidateInstructionOnlyCache(brainName);
}

bool isInstructionOnly(const BrainReadinessRecord& brain)
{
    // A brain with neither files nor a headline is not instruction-only, so its index files are
    // still checked.
    return !brain.sharedByOther && !brain.hasAnyFile && brain.systemHeadline && !brain.systemHeadline->isEmpty();
}

bool BrainFileErrorReporting::isInstructionOnlyBrain(const QString& brainName)
{
    {
        // The lock covers only the lookup: the brain is then searched for unlocked, and
        // instructionOnlyAnswer takes the mutex itself.
        QMutexLocker lock(&m_mutex);
        if (auto it = m_instructionOnlyCache.constFind(removeSpecialCharsFromString(brainName));
            it != m_instructionOnlyCache.constEnd()) {
            return *it;
        }
    }
    return instructionOnlyAnswer(brainName, findBrain(brainName));
}

bool BrainFileErrorReporting::hasFiles(const QString& brainName) const
{
    const std::optional<BrainReadinessRecord> brain = findBrain(brainName);
    return brain && (brain->sharedByOther || brain->hasAnyFile);
}

bool BrainFileErrorReporting::instructionOnlyAnswer(
    const QString& brainName, const std::optional<BrainReadinessRecord>& brain)
{
    // No stored brain (the general chat's case) answers no: only a brain's record can say yes.
    const QString safeName = removeSpecialCharsFromString(brainName);
    {
        QMutexLocker lock(&m_mutex);
        // A cached answer wins over the record passed in, so a changed brain shows only after its
        // entry is invalidated.
        if (auto it = m_instructionOnlyCache.constFind(safeName); it != m_instructionOnlyCache.constEnd()) {
            return *it;
        }
    }
    // The false of an unknown or shared brain is cached as well; it goes when contextDidSave hears
    // of a saved brain or brain file.
    bool answer = false;
    if (brain && brain->sharedByOther) {
        print(QStringLiteral("[BrainFileErrorReporting] Brain is shared, not instruction-only"));
    } else if (brain) {
        answer = isInstructionOnly(*brain);
        if (answer) {
            print(QStringLiteral("[BrainFileErrorReporting] Brain is instruction-only (no files, has custom "
                                 "instruction), skipping validation"));
        }
    }
    QMutexLocker lock(&m_mutex);
    m_instructionOnlyCache.insert(safeName, answer);
    return answer;
}

} // namespace corvane::chat

#include "moc_BrainFileErrorReporting.cpp"
