#include "brain/BrainItemHub.h"

#include "foundation/DebugLog.h"
#include "store/BrainRecords.h"
#include "store/Predicate.h"
#include "store/Relationships.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QUuid>

#include <algorithm>

namespace corvane::BrainItemHub {

namespace {

bool hiddenName(const std::optional<QString>& name)
{
    if (!name || name->isEmpty()) {
        return true;
    }
    const QString lower = name->toLower();
    return lower == u"change me" || lower.startsWith(u"xauto");
}

QString uuidText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

QString genericSystemMessage()
{
    return corvane::genericSystemMessage();
}

QString removeSpecialCharsFromString(const QString& text)
{
    // One rule for the whole program: the indexing pipeline and every reader find a brain's folder
    // through the store's reduction, which lower-cases, so a second rule here would name folders
    // that removal then misses on a case-sensitive file system.
    return corvane::removeSpecialCharsFromString(text);
}

QString folderKey(const BrainItemNew& brain)
{
    return corvane::removeSpecialCharsFromString(brain.safeName.value_or(QString()));
}

Result<QList<BrainItemNew>> getBrainItems(StoreContext& context)
{
    Result<QList<BrainItemNew>> all = context.fetch<BrainItemNew>();
    if (!all) {
        return all.error();
    }
    return listedBrains(*all);
}

QList<BrainItemNew> listedBrains(const QList<BrainItemNew>& all)
{
    QHash<QString, BrainItemNew> latest;
    for (const BrainItemNew& brain : all) {
        if (hiddenName(brain.name)) {
            continue;
        }
        const QString key = brain.name->toLower();
        const auto found = latest.constFind(key);
        if (found == latest.constEnd()
            || brain.lastUpdatedDate.value_or(QDateTime()) > found->lastUpdatedDate.value_or(QDateTime())) {
            latest.insert(key, brain);
        }
    }
    QList<BrainItemNew> list = latest.values();
    std::stable_sort(list.begin(), list.end(), [](const BrainItemNew& a, const BrainItemNew& b) {
        // Code-point order of the NFC form; UTF-16 order differs for characters beyond the BMP.
        const QList<uint> x = a.name->normalized(QString::NormalizationForm_C).toUcs4();
        const QList<uint> y = b.name->normalized(QString::NormalizationForm_C).toUcs4();
        return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
    });
    return list;
}

Result<std::optional<BrainItemNew>> getBrainItem(StoreContext& context, const QString& brainId)
{
    Result<QList<BrainItemNew>> all = context.fetch<BrainItemNew>();
    if (!all) {
        return all.error();
    }
    for (const BrainItemNew& brain : *all) {
        if (brain.brainId && uuidText(*brain.brainId) == brainId) {
            return std::optional<BrainItemNew>(brain);
        }
    }
    return std::optional<BrainItemNew>();
}

Result<std::optional<BrainItemNew>> getBrainItem(StoreContext& context, const QUuid& brainId)
{
    Result<QList<BrainItemNew>> all = context.fetch<BrainItemNew>();
    if (!all) {
        return all.error();
    }
    for (const BrainItemNew& brain : *all) {
        if (brain.brainId == brainId) {
            return std::optional<BrainItemNew>(brain);
        }
    }
    return std::optional<BrainItemNew>();
}

BrainItemNew getNewBrain(const QString& name, const ModelPreference& embeddingModel)
{
    BrainItemNew brain;
    brain.brainId = QUuid::createUuid();
    brain.name = name;
    brain.model = embeddingModel.model;
    brain.provider = embeddingModel.provider;
    brain.contextToken = 2867;
    brain.systemHeadline = genericSystemMessage();
    brain.createdDate = QDateTime::currentDateTimeUtc();
    brain.lastUpdatedDate = brain.createdDate;
    brain.autoSyncLogs = QStringList();
    brain.ignoreFileArray = QStringList();
    return brain;
}

Result<void> assignSafeName(BrainItemNew& brain, StoreContext& context)
{
    if (brain.safeName && !brain.safeName->isEmpty()) {
        return {};
    }
    Result<QList<BrainItemNew>> all = context.fetch<BrainItemNew>();
    if (!all) {
        return all.error();
    }
    const QString safe = uniqueSafeName(removeSpecialCharsFromString(brain.name.value_or(QString())), brain, *all);
    brain.safeName = safe;
    return {};
}

Result<void> saveBrain(BrainItemNew& brain, StoreContext& context)
{
    brain.lastUpdatedDate = QDateTime::currentDateTimeUtc();
    if (Result<void> named = assignSafeName(brain, context); !named) {
        return named;
    }
    if (brain.objectId.isNull()) {
        context.insert(brain);
    } else {
        context.update(brain);
    }
    Result<void> saved = context.save();
    if (!saved) {
        print("Failed to save brain: ", saved.error());
    }
    return saved;
}

std::optional<QString> indexFolder(const BrainItemNew& brain, const QString& brainsDirectory)
{
    const QString key = folderKey(brain);
    if (key.isEmpty()) {
        return std::nullopt;
    }
    return brainsDirectory + u'/' + brainIndexFolderName(key);
}

Result<void> removeBrain(
    const BrainItemNew& brain, StoreContext& context, StoreContext& chatContext, const QString& brainsDirectory)
{
    Result<std::optional<QList<BrainFiles>>> files
        = context.related<BrainFiles>(relationships::brainFiles, brain.objectId);
    if (!files) {
        return files.error();
    }
    // A thread belongs to a brain by id. Threads written before brains were kept by id carry only
    // the name; they go with the brain only while no other brain has that exact name, so removing
    // one of two brains named alike never takes the other's conversations. An empty name would
    // match every thread that belongs to no brain.
    Result<QList<BrainItemNew>> brains = context.fetch<BrainItemNew>();
    if (!brains) {
        return brains.error();
    }
    const bool hasName = brain.name && !brain.name->isEmpty();
    const bool nameIsOwn
        = hasName && std::none_of(brains->cbegin(), brains->cend(), [&brain](const BrainItemNew& other) {
              return other.objectId != brain.objectId && other.name == brain.name;
          });
    if (files->has_value()) {
        for (const BrainFiles& file : **files) {
            context.remove(file);
        }
    }
    // The brain's integration records point back at it: left behind, they would outlive it.
    FetchRequest ownIntegrations;
    ownIntegrations.predicate = Predicate::equals(QStringLiteral("brainItemNew"), brain.objectId);
    Result<QList<ExternalIntegration>> integrations = context.fetch<ExternalIntegration>(ownIntegrations);
    if (!integrations) {
        context.rollback();
        return integrations.error();
    }
    for (const ExternalIntegration& integration : *integrations) {
        context.remove(integration);
    }
    context.remove(brain);
    // The brain goes first, its conversations after it: a removal that fails or is cut short here
    // leaves the brain with every thread it had, and at worst threads whose brain is gone, never a
    // brain that lost its conversations.
    if (Result<void> saved = context.save(); !saved) {
        context.rollback();
        return saved;
    }
    Result<QList<BrainMessages>> threads = chatContext.fetch<BrainMessages>();
    if (!threads) {
        print("The removed brain's threads stay: ", threads.error());
    } else {
        for (const BrainMessages& thread : *threads) {
            const bool byId = thread.brainId && brain.brainId && *thread.brainId == *brain.brainId;
            const bool byLegacyName = !thread.brainId && nameIsOwn && thread.selectedBrain == brain.name;
            if (byId || byLegacyName) {
                chatContext.remove(thread);
            }
        }
        if (chatContext.hasChanges()) {
            if (Result<void> saved = chatContext.save(); !saved) {
                chatContext.rollback();
                print("The removed brain's threads stay: ", saved.error());
            }
        }
    }
    // The index folder last: no record is left that names a folder already gone.
    if (std::optional<QString> folder = indexFolder(brain, brainsDirectory)) {
        QDir(*folder).removeRecursively();
        QFile::remove(brainsDirectory + u'/' + brainProgressFileName(folderKey(brain)));
    }
    return {};
}

} // namespace corvane::BrainItemHub
