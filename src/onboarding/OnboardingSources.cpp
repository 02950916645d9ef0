#include "onboarding/OnboardingSources.h"
#include "foundation/CountText.h"

#include "chat/ChatListModel.h"

#include <QCollator>
#include <QFileInfo>
#include <QHash>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace corvane::onboarding::sources {

namespace {

int statusRank(OnboardingFileStatus status)
{
    switch (status) {
    case OnboardingFileStatus::beginIndexing:
        return 0;
    case OnboardingFileStatus::queued:
        return 1;
    case OnboardingFileStatus::indexingDone:
        return 2;
    }
    return 1;
}

QString lowerSuffix(const QString& fileName)
{
    return QFileInfo(fileName).suffix().toLower();
}

} // namespace

QString entryName(const OnboardingProgressEntry& entry)
{
    if (entry.displayName) {
        return *entry.displayName;
    }
    return QFileInfo(entry.path).fileName();
}

QList<OnboardingProgressEntry> progressEntries(const QList<OnboardingProgressEntry>& all, const QString& brainKey)
{
    QList<OnboardingProgressEntry> entries;
    if (brainKey.isEmpty()) {
        return entries;
    }
    std::copy_if(all.begin(), all.end(), std::back_inserter(entries),
        [&brainKey](const OnboardingProgressEntry& entry) { return entry.brainKey == brainKey; });
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(entries.begin(), entries.end(),
        [&collator](const OnboardingProgressEntry& a, const OnboardingProgressEntry& b) {
            const int rankA = statusRank(a.status);
            const int rankB = statusRank(b.status);
            if (rankA != rankB) {
                return rankA < rankB;
            }
            return collator.compare(entryName(a), entryName(b)) < 0;
        });
    return entries;
}

QString indexingProgressLabel(const QList<OnboardingProgressEntry>& entries)
{
    if (entries.isEmpty()) {
        return QStringLiteral("Preparing...");
    }
    const auto done = std::count_if(entries.begin(), entries.end(),
        [](const OnboardingProgressEntry& entry) { return entry.status == OnboardingFileStatus::indexingDone; });
    return QStringLiteral("%1 of %2 ready").arg(done).arg(entries.size());
}

double indexingProgressValue(const QList<OnboardingProgressEntry>& entries)
{
    if (entries.isEmpty()) {
        return 0.0;
    }
    double done = 0;
    for (const OnboardingProgressEntry& entry : entries) {
        if (entry.status == OnboardingFileStatus::indexingDone) {
            done += 1.0;
        } else if (entry.status == OnboardingFileStatus::beginIndexing) {
            done += 0.5;
        }
    }
    return std::min(1.0, done / double(entries.size()));
}

double calculateProgress(const QList<OnboardingProgressEntry>& entries, bool isIndexingComplete)
{
    if (entries.isEmpty()) {
        return isIndexingComplete ? 1.0 : 0.0;
    }
    return indexingProgressValue(entries);
}

QString progressPercentText(double progress)
{
    const double clamped = progress >= 0 ? std::min(progress, 1.0) : 0.0;
    return QString::number(int(clamped * 100)) + QStringLiteral("% complete");
}

QString tryWithFileIcon(const QString& fileName)
{
    static const QHash<QString, QString> icons {
        { QStringLiteral("pdf"), QStringLiteral("doc") },
        { QStringLiteral("docx"), QStringLiteral("doc.text") },
        { QStringLiteral("doc"), QStringLiteral("doc.text") },
        { QStringLiteral("xlsx"), QStringLiteral("tablecells") },
        { QStringLiteral("xls"), QStringLiteral("tablecells") },
        { QStringLiteral("csv"), QStringLiteral("tablecells") },
        { QStringLiteral("md"), QStringLiteral("doc.plaintext") },
        { QStringLiteral("txt"), QStringLiteral("doc.plaintext") },
        { QStringLiteral("pptx"), QStringLiteral("rectangle.on.rectangle") },
        { QStringLiteral("ppt"), QStringLiteral("rectangle.on.rectangle") },
    };
    return icons.value(lowerSuffix(fileName), QStringLiteral("doc"));
}

QString sourceFileIcon(const QString& fileName)
{
    static const QHash<QString, QString> icons {
        { QStringLiteral("pdf"), QStringLiteral("doc.richtext") },
        { QStringLiteral("doc"), QStringLiteral("doc.text") },
        { QStringLiteral("docx"), QStringLiteral("doc.text") },
        { QStringLiteral("txt"), QStringLiteral("doc.text") },
        { QStringLiteral("md"), QStringLiteral("doc.text") },
        { QStringLiteral("csv"), QStringLiteral("tablecells") },
        { QStringLiteral("xls"), QStringLiteral("tablecells") },
        { QStringLiteral("xlsx"), QStringLiteral("tablecells") },
    };
    const QString suffix = lowerSuffix(fileName);
    if (suffix.isEmpty()) {
        return QStringLiteral("folder");
    }
    return icons.value(suffix, QStringLiteral("doc"));
}

QString demoFileIcon(const QString& fileName)
{
    static const QHash<QString, QString> icons {
        { QStringLiteral("pdf"), QStringLiteral("doc") },
        { QStringLiteral("docx"), QStringLiteral("doc.text") },
        { QStringLiteral("doc"), QStringLiteral("doc.text") },
        { QStringLiteral("xlsx"), QStringLiteral("tablecells") },
        { QStringLiteral("xls"), QStringLiteral("tablecells") },
        { QStringLiteral("csv"), QStringLiteral("tablecells") },
        { QStringLiteral("md"), QStringLiteral("doc.plaintext") },
        { QStringLiteral("pptx"), QStringLiteral("rectangle.on.rectangle") },
        { QStringLiteral("ppt"), QStringLiteral("rectangle.on.rectangle") },
        { QStringLiteral("sql"), QStringLiteral("cylinder") },
    };
    return icons.value(lowerSuffix(fileName), QStringLiteral("doc"));
}

QString webSourceLabel(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() ? url.host() : address;
}

std::optional<QString> addedAgoLabel(const std::optional<QDateTime>& date, const QDateTime& now)
{
    if (!date) {
        return std::nullopt;
    }
    if (date->secsTo(now) < 60) {
        return QStringLiteral("Added just now");
    }
    return QStringLiteral("Added ") + chat::ThreadSummaries::formatTimeAgo(date, now, QLocale(QLocale::English));
}

QString fileSubtitle(const OnboardingBrainFile& file, std::optional<int> pageCount, const QDateTime& now)
{
    QStringList parts;
    const QString kind = (file.type && !file.type->isEmpty() ? *file.type : QFileInfo(file.title).suffix()).toUpper();
    if (!kind.isEmpty()) {
        parts << kind;
    }
    if (pageCount && *pageCount > 0) {
        parts << countText(*pageCount, QStringLiteral("page"));
    }
    if (const std::optional<QString> added = addedAgoLabel(file.createdTime, now)) {
        parts << *added;
    }
    return parts.join(QStringLiteral(" \u00B7 "));
}

QList<SourceRow> sourceRows(const QList<OnboardingBrainFile>& files, const QList<OnboardingProgressEntry>& entries,
    const QList<OnboardingIntegration>& integrations,
    const std::function<std::optional<int>(const QString&)>& pageCount, const QDateTime& now)
{
    QList<SourceRow> rows;
    QHash<QString, qsizetype> positions;
    const auto put = [&rows, &positions](SourceRow row) {
        const auto found = positions.constFind(row.id);
        if (found == positions.constEnd()) {
            positions.insert(row.id, rows.size());
            rows.append(std::move(row));
        } else {
            rows[*found] = std::move(row);
        }
    };
    for (const OnboardingBrainFile& file : files) {
        SourceRow row { file.id, file.title, fileSubtitle(file, pageCount ? pageCount(file.id) : std::nullopt, now),
            QStringLiteral("Ready"), SourceStatusTone::success, sourceFileIcon(file.title) };
        switch (file.outcome) {
        case OnboardingFileOutcome::indexed:
            break;
        case OnboardingFileOutcome::waiting:
            row.statusText = QStringLiteral("Queued");
            row.tone = SourceStatusTone::secondary;
            break;
        case OnboardingFileOutcome::failed:
            // The reason takes the subtitle's place: it is what the user can act on.
            row.statusText = QStringLiteral("Failed");
            row.tone = SourceStatusTone::failure;
            if (!file.failure.isEmpty()) {
                row.subtitle = file.failure;
            }
            break;
        case OnboardingFileOutcome::unsupported:
            row.statusText = QStringLiteral("Unsupported");
            row.tone = SourceStatusTone::secondary;
            break;
        }
        put(std::move(row));
    }
    for (const OnboardingProgressEntry& entry : entries) {
        // A file whose run has ended shows what its stored record says, not that its run ended.
        if (entry.status == OnboardingFileStatus::indexingDone && positions.contains(entry.path)) {
            continue;
        }
        const QString name = entryName(entry);
        SourceRow row { entry.path, name, std::nullopt, QString(), SourceStatusTone::secondary, sourceFileIcon(name) };
        switch (entry.status) {
        case OnboardingFileStatus::queued:
            row.statusText = QStringLiteral("Queued");
            break;
        case OnboardingFileStatus::beginIndexing:
            row.statusText = QStringLiteral("Indexing");
            row.tone = SourceStatusTone::accent;
            break;
        case OnboardingFileStatus::indexingDone:
            row.statusText = QStringLiteral("Ready");
            row.tone = SourceStatusTone::success;
            break;
        }
        put(std::move(row));
    }
    for (const OnboardingIntegration& integration : integrations) {
        if (!integration.isActive) {
            continue;
        }
        QString name;
        if (integration.title && !integration.title->isEmpty()) {
            name = *integration.title;
        } else if (integration.integrationType) {
            name = *integration.integrationType;
        } else {
            name = QStringLiteral("Connected source");
        }
        put({ QStringLiteral("integration:") + name, name, std::nullopt, QStringLiteral("Connected"),
            SourceStatusTone::success, QStringLiteral("link") });
    }
    return rows;
}

int readyRowCount(const QList<SourceRow>& rows)
{
    return int(std::count_if(
        rows.begin(), rows.end(), [](const SourceRow& row) { return row.statusText == QLatin1String("Ready"); }));
}

QString knowledgePercentLabel(double score)
{
    return QString::number(qint64(std::round(score * 100))) + u'%';
}

double knowledgeBarFill(double score, double width)
{
    double fraction = 0.05;
    if (score > 1) {
        fraction = 1;
    } else if (score >= 0.05) {
        fraction = score;
    }
    return std::max(width * fraction, 18.0);
}

QString uniqueBrainName(
    const QString& wanted, const QString& fallback, const std::function<bool(const QString&)>& isFree)
{
    QString base = wanted.trimmed();
    if (base.isEmpty()) {
        base = fallback.trimmed().isEmpty() ? QStringLiteral("My Brain") : fallback.trimmed();
    }
    if (isFree(base)) {
        return base;
    }
    for (int suffix = 2;; ++suffix) {
        const QString candidate = base + u' ' + QString::number(suffix);
        if (isFree(candidate)) {
            return candidate;
        }
    }
}

QList<SampleDocument> sampleDocuments()
{
    return {
        { QUuid::createUuid(), QStringLiteral("Product Requirements.pdf"),
            QStringLiteral("OnboardingSampleProductRequirements") },
        { QUuid::createUuid(), QStringLiteral("Meeting Notes.docx"), QStringLiteral("OnboardingSampleMeetingNotes") },
        { QUuid::createUuid(), QStringLiteral("Project Brief.md"), QStringLiteral("OnboardingSampleProjectBrief") },
        { QUuid::createUuid(), QStringLiteral("Research Paper.pdf"), QStringLiteral("OnboardingSampleResearchPaper") },
    };
}

QString addExamplesTitle(int selected)
{
    if (selected <= 0) {
        return QStringLiteral("Add examples");
    }
    return QStringLiteral("Add %1 example").arg(selected) + (selected == 1 ? QString() : QStringLiteral("s"));
}

QString fileCountText(int count)
{
    return countText(count, QStringLiteral("file"));
}

} // namespace corvane::onboarding::sources
