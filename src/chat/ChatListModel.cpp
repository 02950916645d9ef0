/*
 * Loads a brain's chat threads from the store page by page into an observable list, and works out
 * the short texts a list row shows. Each page fetch also counts the brain's threads, and the brain
 * last loaded is remembered so that later pages continue the same list. The summaries look a row's
 * thread up in the loaded list first and in the store second, then merge its stored messages with
 * turns not stored yet. Store errors are logged, returned or shown as an empty summary.
 */
#include "chat/ChatListModel.h"

#include "foundation/DebugLog.h"
#include "text/ModelReplyText.h"

#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace corvane::chat {

ChatData::ChatData(std::optional<QString> descriptiontext, std::optional<QUuid> origID, std::optional<QString> title,
    std::optional<QString> selectedBrain, std::optional<QDateTime> dateUpdated,
    std::optional<QList<QUuid>> messageRowCD, std::optional<QString> model,
    std::optional<ModelPreference> modelPreference, QString systemMsg, std::optional<QString> lastUserMessage,
    bool selected, bool isHovered, QString selectedFile, QString tone)
    : descriptiontext(std::move(descriptiontext))
    , origID(std::move(origID))
    , title(std::move(title))
    , selectedBrain(std::move(selectedBrain))
    , dateUpdated(std::move(dateUpdated))
    , messageRowCD(std::move(messageRowCD))
    , model(std::move(model))
    , modelPreference(std::move(modelPreference))
    , systemMsg(std::move(systemMsg))
    , lastUserMessage(std::move(lastUserMessage))
    , selected(selected)
    , isHovered(isHovered)
    , selectedFile(std::move(selectedFile))
    , tone(std::move(tone))
{ }

ChatData ChatData::fromThread(const BrainMessages& thread, std::optional<QString> lastUserMessage)
{
    std::optional<QString> model;
    if (thread.modelPreference) {
        model = thread.modelPreference->model;
    }
    // The date and the message ids stay empty in the row; ThreadSummaries reads the date from the
    // thread itself when asked. The brain's id is set afterwards because the constructor has no
    // parameter for it.
    ChatData row(std::nullopt, thread.id, thread.title, thread.selectedBrain, std::nullopt, std::nullopt, model,
        thread.modelPreference, thread.systemMsg.value_or(QString()), std::move(lastUserMessage), false, false,
        QString(), thread.tone.value_or(QString()));
    row.brainId = thread.brainId;
    return row;
}

// The first page is read during construction, so the store must be usable by then, and it must
// outlive this model, which keeps a reference to it.
ChatListModel::ChatListModel(ChatThreadStore& store, QObject* parent)
    : ObservableObject(parent)
    , m_store(store)
{
    print(QStringLiteral("ChatListModel init"));
    fetchBrainMessages(defaultBrainName);
}

Result<QList<BrainMessages>> ChatListModel::fetchPage(
    const QString& brain, const std::optional<QUuid>& brainId, int limit, int offset)
{
    ThreadQuery query;
    query.brainName = brain;
    query.brainId = brainId;
    query.limit = limit;
    query.offset = offset;
    Result<int> total = m_store.countThreads(query);
    if (!total) {
        return total.error();
    }
    // The total is replaced only once counting has succeeded; a failed count leaves the earlier
    // one in place.
    m_total = *total;
    return m_store.fetchThreads(query);
}

void ChatListModel::fetchBrainMessages(const QString& title, const std::optional<QUuid>& brainId)
{
    Result<QList<BrainMessages>> threads = fetchPage(title, brainId, pageSize, 0);
    if (!threads) {
        print(QStringLiteral("DEBUG: Some error occured while fetching"), threads.error().describe());
        return;
    }
    // The brain is remembered only after its page has arrived. After a failure the old list stays,
    // and loadMore still asks for the brain that list belongs to.
    m_brainName = title;
    m_brainId = brainId;
    print(QStringLiteral("found threads"), threads->size());
    threadDetails.set(std::move(*threads));
}

void ChatListModel::loadMore()
{
    if (!hasMore()) {
        return;
    }
    Result<QList<BrainMessages>> older = fetchPage(m_brainName, m_brainId, pageSize, savedThreadCount());
    if (!older) {
        print(QStringLiteral("DEBUG: Some error occured while fetching"), older.error().describe());
        return;
    }
    threadDetails.update([&](QList<BrainMessages>& list) { list.append(*older); });
    toggleReloader();
}

Result<int> ChatListModel::deleteBrainMessages(const QString& title, const std::optional<QUuid>& brainId)
{
    Result<QList<BrainMessages>> threads = m_store.threadsOfBrain(title, brainId);
    if (!threads) {
        print(QStringLiteral("DEBUG: Some error occurred while deleting: "), threads.error().describe());
        return threads.error();
    }
    // The removals are saved together after the loop. If one fails, the rollback drops those
    // already made, so a brain is not left with half its threads.
    for (const BrainMessages& thread : *threads) {
        if (Result<void> removed = m_store.removeThread(thread); !removed) {
            m_store.context().rollback();
            return removed.error();
        }
    }
    if (Result<bool> saved = m_store.saveIfNeeded(); !saved) {
        print(QStringLiteral("DEBUG: Some error occurred while deleting: "), saved.error().describe());
        return saved.error();
    }
    print(QStringLiteral("Successfully deleted the selected title(s)."));
    // Emptied before the reload because fetchBrainMessages keeps the current list when it fails,
    // which would leave deleted threads on show.
    threadDetails.set({});
    fetchBrainMessages(defaultBrainName);
    return int(threads->size());
}

void ChatListModel::setData(QList<BrainMessages> data)
{
    print(QStringLiteral("setData"), data.size());
    threadDetails.set(std::move(data));
    // A list handed over whole replaces what paging had added; count again so `hasMore` holds.
    ThreadQuery query;
    query.brainName = m_brainName;
    query.brainId = m_brainId;
    if (Result<int> total = m_store.countThreads(query); total) {
        m_total = *total;
    }
    toggleReloader();
}

// The pointer leads into the observable list and holds only until that list changes; copy the
// thread to keep it longer. A missing id returns early, as it would otherwise compare equal to a
// thread that has no id either.
const BrainMessages* ChatListModel::thread(const std::optional<QUuid>& id) const
{
    if (!id) {
        return nullptr;
    }
    for (const BrainMessages& thread : threadDetails.get()) {
        if (thread.id == id) {
            return &thread;
        }
    }
    return nullptr;
}

ThreadSummaries::ThreadSummaries(ChatListModel& list, ChatThreadStore& store, const UnstoredTurns& unstored)
    : m_list(list)
    , m_store(store)
    , m_unstored(unstored)
{ }

std::optional<BrainMessages> ThreadSummaries::threadOf(const ChatData& row) const
{
    if (const BrainMessages* loaded = m_list.thread(row.origID)) {
        return *loaded;
    }
    // A search reaches threads beyond the loaded pages; their rows are summarised all the same.
    if (!row.origID) {
        return std::nullopt;
    }
    return m_store.threadById(*row.origID).valueOr(std::nullopt);
}

QList<ThreadSummaries::TurnTexts> ThreadSummaries::turnsOf(const ChatData& row) const
{
    std::optional<BrainMessages> thread = threadOf(row);
    if (!thread) {
        return {};
    }
    const QList<MessageRow> unstored = thread->id ? m_unstored.unstoredTurns(*thread->id) : QList<MessageRow>();
    QList<TurnTexts> turns;
    // An unstored turn takes the place of the stored record with the same id, so no turn is
    // counted twice. With A and B stored and a newer B and C unstored, the result is A, newer B,
    // C. Records without an id are kept as they are.
    for (const MessageRowCD& record : m_store.messages(*thread).valueOr({})) {
        const bool replaced = record.id && std::any_of(unstored.cbegin(), unstored.cend(), [&](const MessageRow& turn) {
            return turn.id == *record.id;
        });
        if (!replaced) {
            turns.append({ record.sendText.value_or(QString()), record.responseText.value_or(QString()), record.date });
        }
    }
    // A reply still arriving is counted once it has ended: the list is not rebuilt for every piece,
    // so a count taken halfway would depend on when the list last looked.
    for (const MessageRow& turn : unstored) {
        turns.append({ turn.sendText, turn.isInteractingWithChatGPT ? QString() : turn.responseText, turn.date });
    }
    return turns;
}

// A question and its reply count separately, and blank texts not at all: two turns of which one
// still awaits its reply give 3.
int ThreadSummaries::getMessageCount(const ChatData& row) const
{
    int count = 0;
    for (const TurnTexts& turn : turnsOf(row)) {
        if (!turn.sendText.trimmed().isEmpty()) {
            ++count;
        }
        if (!turn.responseText.trimmed().isEmpty()) {
            ++count;
        }
    }
    return count;
}

std::optional<QDateTime> ThreadSummaries::getDateUpdated(const ChatData& row) const
{
    std::optional<BrainMessages> thread = threadOf(row);
    return thread ? thread->dateUpdated : std::nullopt;
}

std::optional<QString> ThreadSummaries::getLastUserMessagePreview(const ChatData& row) const
{
    // The list must stay alive to the end of the method, since `newest` points into it.
    const QList<TurnTexts> turns = turnsOf(row);
    const TurnTexts* newest = nullptr;
    for (const TurnTexts& turn : turns) {
        if (turn.sendText.trimmed().isEmpty()) {
            continue;
        }
        // Undated questions count as the distant past; among equals the first one wins.
        const QDateTime date = turn.date.value_or(QDateTime::fromMSecsSinceEpoch(LLONG_MIN / 2));
        if (!newest || date > newest->date.value_or(QDateTime::fromMSecsSinceEpoch(LLONG_MIN / 2))) {
            newest = &turn;
        }
    }
    if (!newest) {
        return std::nullopt;
    }
    // Without a context block the extraction also drops line feeds, which would glue the lines
    // of the question together; only a question with a block needs it.
    const QString& sent = newest->sendText;
    const QString question = sent.contains(QStringLiteral("</Context>"))
        ? breakContextQuestionExtract(sent)
        : QString(sent).remove(QStringLiteral("Now, "));
    QStringList lines;
    // Takes the first two lines that are not blank: "Hi", an empty line, "there" and "bye" become
    // "Hi there".
    for (const QString& line : question.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty()) {
            lines.append(trimmed);
        }
        if (lines.size() == 2) {
            break;
        }
    }
    return lines.join(u' ');
}

QString ThreadSummaries::formatTimeAgo(
    const std::optional<QDateTime>& date, const QDateTime& now, const QLocale& locale)
{
    if (!date) {
        return {};
    }
    // Negative for a date in the past: 90 minutes ago gives -5400. An invalid date gives 0 and so
    // reads as the present.
    const double seconds = double(now.msecsTo(*date)) / 1000.0;
    struct Unit
    {
        double seconds;
        URelativeDateTimeUnit unit;
    };
    // Ordered from largest to smallest, because the search below takes the first unit that fits.
    // Months and years are fixed lengths, so 364 days are 12 months and 365 days are one year.
    static constexpr Unit units[] = {
        { 365.0 * 86400, UDAT_REL_UNIT_YEAR },
        { 30.0 * 86400, UDAT_REL_UNIT_MONTH },
        { 7.0 * 86400, UDAT_REL_UNIT_WEEK },
        { 86400, UDAT_REL_UNIT_DAY },
        { 3600, UDAT_REL_UNIT_HOUR },
        { 60, UDAT_REL_UNIT_MINUTE },
        { 1, UDAT_REL_UNIT_SECOND },
    };
    UErrorCode status = U_ZERO_ERROR;
    // The "C" locale has no words of its own; its BCP 47 name is plain English.
    const icu::Locale icuLocale(locale.bcp47Name().toLatin1().constData());
    icu::RelativeDateTimeFormatter formatter(
        icuLocale, nullptr, UDAT_STYLE_SHORT, UDISPCTX_CAPITALIZATION_NONE, status);
    if (U_FAILURE(status)) {
        return {};
    }
    icu::UnicodeString text;
    // A thread is never updated in the future: a date less than a second old, or ahead of this clock
    // (rounding, another device's clock), is the present moment, which the numeric form would word as
    // "in 0 sec.".
    if (seconds > -1.0) {
        formatter.format(UDAT_DIRECTION_PLAIN, UDAT_ABSOLUTE_NOW, text, status);
        if (U_FAILURE(status)) {
            return {};
        }
        // The length is passed because ICU's buffer need not end in a null; QString copies the
        // characters, so `text` may go.
        return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
    }
    double amount = 0;
    URelativeDateTimeUnit unit = UDAT_REL_UNIT_SECOND;
    // Some unit is sure to fit, as at least one full second has passed by here. For -5400 the hour
    // is chosen and -1.5 is cut to -1, worded as one hour ago; the minus sign is what makes ICU
    // speak of the past.
    for (const Unit& candidate : units) {
        if (-seconds >= candidate.seconds) {
            amount = std::trunc(seconds / candidate.seconds);
            unit = candidate.unit;
            break;
        }
    }
    formatter.formatNumeric(amount, unit, text, status);
    if (U_FAILURE(status)) {
        return {};
    }
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

} // namespace corvane::chat

#include "moc_ChatListModel.cpp"
