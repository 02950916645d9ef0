#include "dashboard/DashboardLoaders.h"

#include "chat/ChatRecordFormats.h"
#include "foundation/Sqlite.h"
#include "store/StoreValue.h"

#include <QSet>

#include <algorithm>

namespace corvane::dashboard {

namespace {

const QString defaultBrain = QStringLiteral("default");
const QString automaticPrefix = QStringLiteral("xauto");

std::optional<QUuid> uuidColumn(const sqlite::Statement& statement, int column)
{
    if (statement.isNull(column)) {
        return std::nullopt;
    }
    const QUuid id(statement.text(column));
    return id.isNull() ? std::nullopt : std::optional<QUuid>(id);
}

std::optional<QString> textColumn(const sqlite::Statement& statement, int column)
{
    return statement.isNull(column) ? std::nullopt : std::optional<QString>(statement.text(column));
}

/// Store ids are written as uuid text; held as uuids, the sets of a large store stay compact.
QUuid idColumn(const sqlite::Statement& statement, int column)
{
    return QUuid::fromString(QLatin1StringView(statement.blob(column)));
}

/// Walks every row of `statement`, handing each to `take`; an error ends the walk.
template<typename Take> Result<void> eachRow(sqlite::Statement& statement, Take take)
{
    while (true) {
        Result<bool> row = statement.step();
        if (!row) {
            return row.error();
        }
        if (!*row) {
            return {};
        }
        take(statement);
    }
}

/// What one walk over the threads yields: the threads whose answers count and the chats per brain.
struct ThreadWalk
{
    QSet<QUuid> answeredThreads;
    QHash<QUuid, qint64> chatsPerBrain;
};

Result<ThreadWalk> walkThreads(sqlite::Database& db, const ThreadBrainResolver& resolver)
{
    QSet<QByteArray> currentIds;
    for (const QString& id : resolver.idTexts()) {
        currentIds.insert(id.toUtf8());
    }
    QSet<QByteArray> namedAlone;
    for (const QString& name : resolver.uniqueNames()) {
        namedAlone.insert(name.toUtf8());
    }
    const QByteArray general = defaultBrain.toUtf8();
    Result<sqlite::Statement> threads
        = db.prepare(QStringLiteral("SELECT objectId, brainId, selectedBrain FROM \"BrainMessages\""));
    if (!threads) {
        return threads.error();
    }
    ThreadWalk walk;
    Result<void> walked = eachRow(*threads, [&](const sqlite::Statement& row) {
        // Answers count for a current brain's chats, the chat without a brain and older chats named
        // after exactly one current brain.
        const bool counts = row.isNull(1)
            ? !row.isNull(2) && (row.blob(2) == general || namedAlone.contains(row.blob(2)))
            : currentIds.contains(row.blob(1));
        if (counts) {
            walk.answeredThreads.insert(idColumn(row, 0));
        }
        if (std::optional<QUuid> brain = resolver.brainOf(uuidColumn(row, 1), textColumn(row, 2))) {
            walk.chatsPerBrain[*brain] += 1;
        }
    });
    if (!walked) {
        return walked.error();
    }
    return walk;
}

// Sequential walks joined in hashes: a nested lookup per turn reads the turn table in a random
// order, which grows faster than the store once the file outgrows the page cache.
Result<qint64> countAnswered(sqlite::Database& db, const QSet<QUuid>& threads)
{
    if (threads.isEmpty()) {
        return 0;
    }
    Result<sqlite::Statement> links
        = db.prepare(QStringLiteral("SELECT thread, message FROM \"BrainMessages_messageRowCD\""));
    if (!links) {
        return links.error();
    }
    QSet<QUuid> turns;
    if (Result<void> walked = eachRow(*links,
            [&threads, &turns](const sqlite::Statement& row) {
                if (threads.contains(idColumn(row, 0))) {
                    turns.insert(idColumn(row, 1));
                }
            });
        !walked) {
        return walked.error();
    }
    // A reply the program wrote of its own accord (the assistant's welcome: its reply mark and no
    // question) answers nobody, so it is not counted.
    Result<sqlite::Statement> answered
        = db.prepare(QStringLiteral("SELECT objectId FROM \"MessageRowCD\" WHERE responseText IS NOT NULL AND "
                                    "responseText <> '' AND NOT ((sendText IS NULL OR sendText = '') AND objectId IN "
                                    "(SELECT \"messageRowCD\" FROM \"ArtifactCD\" WHERE type = ?))"));
    if (!answered) {
        return answered.error();
    }
    answered->bind(1, chat::artifactKind::assistantReply);
    qint64 count = 0;
    if (Result<void> walked = eachRow(*answered,
            [&turns, &count](const sqlite::Statement& row) { count += turns.contains(idColumn(row, 0)) ? 1 : 0; });
        !walked) {
        return walked.error();
    }
    return count;
}

Result<QList<RecentChatItem>> readRecentChats(
    sqlite::Database& db, const ThreadBrainResolver& resolver, int limit, const QDateTime& now)
{
    Result<sqlite::Statement> threads = db.prepare(
        QStringLiteral("SELECT objectId, id, title, selectedBrain, dateUpdated, brainId FROM \"BrainMessages\" "
                       "ORDER BY dateUpdated DESC LIMIT ?"));
    if (!threads) {
        return threads.error();
    }
    Result<sqlite::Statement> newest
        = db.prepare(QStringLiteral("SELECT m.sendText FROM \"MessageRowCD\" m JOIN \"BrainMessages_messageRowCD\" j "
                                    "ON j.message = m.objectId WHERE j.thread = ? "
                                    "ORDER BY m.date IS NULL, m.date DESC LIMIT 1"));
    if (!newest) {
        return newest.error();
    }
    threads->bind(1, qint64(limit));
    QList<RecentChatItem> items;
    while (true) {
        Result<bool> row = threads->step();
        if (!row) {
            return row.error();
        }
        if (!*row) {
            break;
        }
        const std::optional<QUuid> id = uuidColumn(*threads, 1);
        if (!id) {
            continue;
        }
        RecentChatItem item;
        item.id = *id;
        const std::optional<QString> brainName = textColumn(*threads, 3);
        item.brainId = resolver.brainOf(uuidColumn(*threads, 5), brainName);
        if (item.brainId) {
            const BrainItemNew* brain = resolver.brain(*item.brainId);
            item.brainIcon = brain->systemIconBrain;
            item.brainName = brain->name.value_or(brainName.value_or(QString()));
        } else if (ThreadBrainResolver::isGeneralChat(uuidColumn(*threads, 5), brainName)) {
            item.brainName = generalChatBrainName;
        } else {
            item.brainName = brainName.value_or(QString());
        }
        item.title = textColumn(*threads, 2).value_or(QStringLiteral("New Chat"));
        item.timestamp = threads->isNull(4) ? now : QDateTime::fromMSecsSinceEpoch(threads->int64(4), Qt::UTC);
        newest->reset();
        newest->bind(1, threads->text(0));
        Result<bool> message = newest->step();
        if (!message) {
            return message.error();
        }
        std::optional<QString> text = *message ? textColumn(*newest, 0) : std::nullopt;
        item.lastMessage = text.value_or(QStringLiteral("No messages"));
        items.append(std::move(item));
    }
    return items;
}

} // namespace

ThreadBrainResolver::ThreadBrainResolver(const QList<BrainItemNew>& brains)
{
    QHash<QString, int> nameUses;
    for (const BrainItemNew& brain : brains) {
        if (!brain.brainId) {
            continue;
        }
        m_byId.insert(*brain.brainId, brain);
        if (brain.name) {
            nameUses[*brain.name] += 1;
        }
    }
    for (const BrainItemNew& brain : brains) {
        if (brain.brainId && brain.name && nameUses.value(*brain.name) == 1 && *brain.name != defaultBrain) {
            m_uniqueByName.insert(*brain.name, *brain.brainId);
        }
    }
}

bool ThreadBrainResolver::isGeneralChat(const std::optional<QUuid>& threadBrainId, const std::optional<QString>& name)
{
    return !threadBrainId && (!name || *name == defaultBrain || name->startsWith(automaticPrefix));
}

std::optional<QUuid> ThreadBrainResolver::brainOf(
    const std::optional<QUuid>& threadBrainId, const std::optional<QString>& name) const
{
    if (threadBrainId) {
        return m_byId.contains(*threadBrainId) ? threadBrainId : std::nullopt;
    }
    if (isGeneralChat(threadBrainId, name)) {
        return std::nullopt;
    }
    const auto found = m_uniqueByName.constFind(*name);
    return found == m_uniqueByName.cend() ? std::nullopt : std::optional<QUuid>(*found);
}

const BrainItemNew* ThreadBrainResolver::brain(const QUuid& id) const
{
    const auto found = m_byId.constFind(id);
    return found == m_byId.cend() ? nullptr : &*found;
}

QStringList ThreadBrainResolver::idTexts() const
{
    QStringList ids;
    for (auto it = m_byId.cbegin(); it != m_byId.cend(); ++it) {
        ids.append(storecodec::uuidText(it.key()));
    }
    return ids;
}

QStringList ThreadBrainResolver::uniqueNames() const
{
    return m_uniqueByName.keys();
}

Result<ChatStoreFigures> readChatStoreFigures(
    const QString& chatStorePath, const QList<BrainItemNew>& brains, int recentLimit, const QDateTime& now)
{
    sqlite::OpenOptions options;
    options.create = false;
    options.foreignKeys = false;
    Result<sqlite::Database> db = sqlite::Database::open(chatStorePath, options);
    if (!db) {
        return db.error();
    }
    const ThreadBrainResolver resolver(brains);
    Result<ThreadWalk> walk = walkThreads(*db, resolver);
    if (!walk) {
        return walk.error();
    }
    ChatStoreFigures figures;
    Result<qint64> answered = countAnswered(*db, walk->answeredThreads);
    if (!answered) {
        return answered.error();
    }
    figures.answeredQuestions = *answered;
    Result<QList<RecentChatItem>> recent = readRecentChats(*db, resolver, recentLimit, now);
    if (!recent) {
        return recent.error();
    }
    figures.recentChats = std::move(*recent);
    figures.chatsPerBrain = std::move(walk->chatsPerBrain);
    return figures;
}

QList<BrainItemNew> newestFirst(QList<BrainItemNew> brains)
{
    std::stable_sort(brains.begin(), brains.end(), [](const BrainItemNew& a, const BrainItemNew& b) {
        if (a.lastUpdatedDate && b.lastUpdatedDate) {
            return *a.lastUpdatedDate > *b.lastUpdatedDate;
        }
        return a.lastUpdatedDate.has_value() && !b.lastUpdatedDate.has_value();
    });
    return brains;
}

QList<BrainCardItem> buildBrainCards(const QList<BrainItemNew>& brains, const QHash<QUuid, qint64>& fileCounts,
    const QHash<QUuid, qint64>& cachedChats, const FeatureChoice& chatChoice, const FeatureChoice& indexingChoice,
    const QHash<QUuid, bool>& redactionForcedOff, const QDateTime& now)
{
    const auto pick = [](const std::optional<QString>& own, const std::optional<QString>& chosen,
                          const QString& fallback) -> QString {
        if (own && !own->isEmpty()) {
            return *own;
        }
        return chosen && !chosen->isEmpty() ? *chosen : fallback;
    };
    const QString notSet = QStringLiteral("Not set");
    const QString maker = QStringLiteral("Corvane");
    QList<BrainCardItem> cards;
    for (const BrainItemNew& brain : brains) {
        if (!brain.brainId) {
            continue;
        }
        BrainCardItem card;
        card.id = *brain.brainId;
        card.name = brain.name.value_or(QStringLiteral("Untitled Brain"));
        card.description = brain.systemHeadline.value_or(QStringLiteral("No description"));
        card.icon = brain.systemIconBrain;
        card.sourcesCount = fileCounts.value(card.id, 0);
        card.sourceIcons = sourceIconsFor(card.sourcesCount, false);
        card.chatsCount = cachedChats.value(card.id, 0);
        card.lastActivity = brain.lastUpdatedDate.value_or(brain.createdDate.value_or(now));
        card.chatModel = pick(brain.defaultChatModel, chatChoice.model, notSet);
        card.chatProvider = pick(brain.defaultChatProvider, chatChoice.provider, maker);
        card.embeddingModel = pick(brain.model, indexingChoice.model, notSet);
        card.embeddingProvider = pick(brain.provider, indexingChoice.provider, maker);
        card.isSharedByOther = brain.sharedByOther;
        card.redactionForcedOff = redactionForcedOff.value(card.id, false);
        cards.append(std::move(card));
    }
    return cards;
}

QList<SuggestionItem> suggestionsFrom(const QList<std::pair<BrainItemNew, QString>>& latest)
{
    QList<SuggestionItem> items;
    for (const auto& [brain, question] : latest) {
        SuggestionItem item;
        item.icon = brain.systemIconBrain.value_or(QStringLiteral("brain.head.profile"));
        item.question = question;
        item.brainName = brain.name.value_or(QStringLiteral("Unknown"));
        item.brainId = brain.brainId;
        items.append(std::move(item));
    }
    return items;
}

} // namespace corvane::dashboard
