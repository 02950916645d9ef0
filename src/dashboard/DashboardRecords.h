#pragma once

#include "brain/ConnectedSource.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <map>
#include <optional>

namespace corvane::dashboard {

struct KnowledgeStats
{
    qint64 docsCount = 0;
    qint64 pagesSearchable = 0;
    qint64 brainCount = 0;
    bool operator==(const KnowledgeStats&) const = default;
};

struct QuestionsStats
{
    qint64 count = 0;
    double hoursSaved = 0;
    bool operator==(const QuestionsStats&) const = default;
};

struct SuperCommandStats
{
    qint64 count = 0;
    bool operator==(const SuperCommandStats&) const = default;
};

/// One row of the recent chats.
struct RecentChatItem
{
    QUuid id;
    /// The brain the chat talks to; none for a chat without a brain or whose brain is gone.
    std::optional<QUuid> brainId;
    QString brainName;
    std::optional<QString> brainIcon;
    QString title;
    QString lastMessage;
    QDateTime timestamp;
    bool operator==(const RecentChatItem&) const = default;
};

/// One of the most frequent usage events. Every value made gets an identity of its own.
struct TopEventItem
{
    QUuid id = QUuid::createUuid();
    QString eventName;
    qint64 count = 0;
    QString icon;

    /// The symbol of an event name, by the first of its ordered keyword rules that matches.
    static QString iconForEvent(const QString& eventName);
};

struct ActivityData
{
    QList<TopEventItem> topEvents;
    qint64 totalEventsCount = 0;
};

/// The groups of usage events the activity chart stacks.
enum class ActivityCategory
{
    chats,
    textContent,
    summaries,
    superCommand,
};

namespace activityCategory {
const QList<ActivityCategory>& allCases();
/// The first of the category's event names.
QString rawValue(ActivityCategory category);
/// Exactly one of the four raw values (case-sensitive); any other text gives none.
std::optional<ActivityCategory> fromRaw(const QString& raw);
const QStringList& eventNames(ActivityCategory category);
/// The first category, in case order, that lists the event name (case-sensitive).
std::optional<ActivityCategory> from(const QString& eventName);
QString displayName(ActivityCategory category);
/// The categories the charts show: chats and text content in the App Store edition, else all four.
QList<ActivityCategory> displayCategories(bool appStoreEdition);
/// Every category's event names, in case order and within a category in its own order.
QStringList allEventNames();
} // namespace activityCategory

using CategoryCounts = std::map<ActivityCategory, qint64>;

/// One calendar day of activity in the user's time zone. Every value made gets an identity of its
/// own, so two days built apart are never equal, whatever they hold.
struct DayActivity
{
    QUuid id = QUuid::createUuid();
    QDate date;
    /// A category without an entry counts as 0.
    CategoryCounts counts;

    static DayActivity empty(QDate date);
    qint64 totalCount() const;
    qint64 count(ActivityCategory category) const;
    bool isToday(QDate today = QDate::currentDate()) const { return date == today; }
    /// "Today", else the locale's abbreviated weekday name.
    QString dayLabel(QDate today = QDate::currentDate()) const;
    bool operator==(const DayActivity&) const = default;
};

struct DailyActivityData
{
    /// Oldest first, today last.
    QList<DayActivity> days;
    CategoryCounts totals;
    int dayStreak = 0;

    /// The largest day total; 1 when there are no days, 0 when every day is empty.
    qint64 maxDayTotal() const;
    /// Days with activity counted back from the last, up to the first day without.
    static int streakOf(const QList<DayActivity>& days);
    bool operator==(const DailyActivityData&) const = default;
};

/// One brain of the dashboard.
struct BrainCardItem
{
    QUuid id;
    QString name;
    QString description;
    std::optional<QString> icon;
    QStringList sourceIcons;
    qint64 sourcesCount = 0;
    qint64 chatsCount = 0;
    QDateTime lastActivity;
    QString chatModel;
    QString embeddingModel;
    QString chatProvider;
    QString embeddingProvider;
    /// None until they were counted.
    std::optional<QList<ConnectedSource>> connectedSources;
    bool isSharedByOther = false;
    /// The brain's own redaction setting turns redaction off for it.
    bool redactionForcedOff = false;
};

/// One suggested question.
struct SuggestionItem
{
    QUuid id = QUuid::createUuid();
    QString icon;
    QString question;
    QString brainName;
    std::optional<QUuid> brainId;
};

/// Cards with documents first, then by name (case-insensitive, the user's locale); stable.
QList<BrainCardItem> sortedForDisplay(QList<BrainCardItem> cards);
/// The symbols of the kinds of sources a brain has.
QStringList sourceIconsFor(qint64 sourcesCount, bool hasIntegrations);

/// A subtitle's pieces around "**" markers: the pieces between a pair of markers are emphasised.
/// An unmatched final marker emphasises the rest.
struct TextRun
{
    QString text;
    bool emphasised = false;
    bool operator==(const TextRun&) const = default;
};
QList<TextRun> emphasisRuns(const QString& markup);

} // namespace corvane::dashboard
