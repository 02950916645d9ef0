#include "dashboard/DashboardRecords.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace corvane::dashboard {

QString TopEventItem::iconForEvent(const QString& eventName)
{
    struct Rule
    {
        const char* words[2];
        const char* icon;
    };
    static const Rule rules[] = {
        { { "supercommand", "zudav adiduda" }, "keyboard" },
        { { "chat", "message" }, "bubble.left.fill" },
        { { "brain", "index" }, "brain.head.profile" },
        { { "search", nullptr }, "magnifyingglass" },
        { { "file", "doc" }, "doc.fill" },
        { { "web", nullptr }, "globe" },
        { { "copy", nullptr }, "doc.on.doc" },
        { { "share", nullptr }, "square.and.arrow.up" },
    };
    const QString lower = eventName.toLower();
    for (const Rule& rule : rules) {
        for (const char* word : rule.words) {
            if (word && lower.contains(QLatin1String(word))) {
                return QString::fromLatin1(rule.icon);
            }
        }
    }
    return QStringLiteral("sparkles");
}

namespace activityCategory {

const QList<ActivityCategory>& allCases()
{
    static const QList<ActivityCategory> all { ActivityCategory::chats, ActivityCategory::textContent,
        ActivityCategory::summaries, ActivityCategory::superCommand };
    return all;
}

const QStringList& eventNames(ActivityCategory category)
{
    static const QStringList chats { QStringLiteral("Chat.Response.Completed") };
    static const QStringList text { QStringLiteral("SuperCommand.Brain.SmartWrite"),
        QStringLiteral("SuperCommand.Brain.Rewrite") };
    static const QStringList summaries { QStringLiteral("SuperCommand.Web.Summarize"),
        QStringLiteral("SuperCommand.YouTube.Summarize"), QStringLiteral("SuperCommand.Email.Summarize") };
    static const QStringList command { QStringLiteral("SuperCommand.Enter") };
    switch (category) {
    case ActivityCategory::chats:
        return chats;
    case ActivityCategory::textContent:
        return text;
    case ActivityCategory::summaries:
        return summaries;
    case ActivityCategory::superCommand:
        return command;
    }
    return chats;
}

QString rawValue(ActivityCategory category)
{
    return eventNames(category).constFirst();
}

std::optional<ActivityCategory> fromRaw(const QString& raw)
{
    for (ActivityCategory category : allCases()) {
        if (rawValue(category) == raw) {
            return category;
        }
    }
    return std::nullopt;
}

std::optional<ActivityCategory> from(const QString& eventName)
{
    for (ActivityCategory category : allCases()) {
        if (eventNames(category).contains(eventName)) {
            return category;
        }
    }
    return std::nullopt;
}

QString displayName(ActivityCategory category)
{
    switch (category) {
    case ActivityCategory::chats:
        return QStringLiteral("Chats");
    case ActivityCategory::textContent:
        return QStringLiteral("Text Content");
    case ActivityCategory::summaries:
        return QStringLiteral("Summaries");
    case ActivityCategory::superCommand:
        return QStringLiteral("Zudav Adiduda");
    }
    return {};
}

QList<ActivityCategory> displayCategories(bool appStoreEdition)
{
    if (appStoreEdition) {
        return { ActivityCategory::chats, ActivityCategory::textContent };
    }
    return allCases();
}

QStringList allEventNames()
{
    QStringList names;
    for (ActivityCategory category : allCases()) {
        names += eventNames(category);
    }
    return names;
}

} // namespace activityCategory

DayActivity DayActivity::empty(QDate date)
{
    DayActivity day;
    day.date = date;
    return day;
}

qint64 DayActivity::totalCount() const
{
    qint64 total = 0;
    for (const auto& [category, count] : counts) {
        total += count;
    }
    return total;
}

qint64 DayActivity::count(ActivityCategory category) const
{
    const auto found = counts.find(category);
    return found == counts.end() ? 0 : found->second;
}

QString DayActivity::dayLabel(QDate today) const
{
    if (isToday(today)) {
        return QStringLiteral("Today");
    }
    return QLocale().toString(date, QStringLiteral("ddd"));
}

qint64 DailyActivityData::maxDayTotal() const
{
    if (days.isEmpty()) {
        return 1;
    }
    qint64 largest = 0;
    for (const DayActivity& day : days) {
        largest = std::max(largest, day.totalCount());
    }
    return largest;
}

int DailyActivityData::streakOf(const QList<DayActivity>& days)
{
    int streak = 0;
    for (auto day = days.crbegin(); day != days.crend() && day->totalCount() > 0; ++day) {
        ++streak;
    }
    return streak;
}

QList<BrainCardItem> sortedForDisplay(QList<BrainCardItem> cards)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(cards.begin(), cards.end(), [&collator](const BrainCardItem& a, const BrainCardItem& b) {
        const bool aHas = a.sourcesCount >= 1;
        const bool bHas = b.sourcesCount >= 1;
        if (aHas != bHas) {
            return aHas;
        }
        return collator.compare(a.name, b.name) < 0;
    });
    return cards;
}

QStringList sourceIconsFor(qint64 sourcesCount, bool hasIntegrations)
{
    QStringList icons;
    if (sourcesCount >= 1) {
        icons << QStringLiteral("folder.fill") << QStringLiteral("doc.fill");
    }
    if (hasIntegrations) {
        icons << QStringLiteral("globe");
    }
    if (icons.isEmpty()) {
        icons << QStringLiteral("folder.fill");
    }
    return icons;
}

QList<TextRun> emphasisRuns(const QString& markup)
{
    QList<TextRun> runs;
    const QStringList pieces = markup.split(QStringLiteral("**"));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        runs.append({ pieces.at(i), i % 2 == 1 });
    }
    return runs;
}

} // namespace corvane::dashboard
