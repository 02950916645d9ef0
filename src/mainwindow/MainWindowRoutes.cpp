/*
 * Holds the fixed tables and small decisions behind the main window: enum values turned into
 * stored strings, captions and image names, and rules for the sidebar, file tabs, badges and file
 * previews. The functions are free and keep no state beyond two constant lists built on first use,
 * so results follow from the arguments, the caller's locale and the rules they call. Parsing a raw
 * string runs the matching rawValue over the list of values and compares, so both directions share
 * one table. Unknown strings come back as no value, and the caller picks the fallback.
 */
#include "mainwindow/MainWindowRoutes.h"

#include "chat/ChatThreadStore.h"
#include "text/DisplayFormats.h"

namespace corvane::mainwindow {

// segmentIconFromRaw recognises exactly these strings, so renaming one makes strings already
// produced unreadable. The switch has no default, which lets a compiler warn about a route without
// a case; the last return answers for a number outside the enum.
QString rawValue(SegmentIcon segment)
{
    switch (segment) {
    case SegmentIcon::dashboard:
        return QStringLiteral("dashboard");
    case SegmentIcon::home:
        return QStringLiteral("home");
    case SegmentIcon::chat:
        return QStringLiteral("chat");
    case SegmentIcon::workFlow:
        return QStringLiteral("workFlow");
    case SegmentIcon::preference:
        return QStringLiteral("preference");
    case SegmentIcon::support:
        return QStringLiteral("support");
    }
    return QStringLiteral("chat");
}

// Searches allSegmentIcons, so a new route must be added to that list as well as to rawValue
// before it can be read back.
std::optional<SegmentIcon> segmentIconFromRaw(const QString& raw)
{
    for (SegmentIcon segment : allSegmentIcons()) {
        if (rawValue(segment) == raw) {
            return segment;
        }
    }
    return std::nullopt;
}

// Captions are not raw values: dashboard reads "Home" while home reads "Brain". Passing a caption
// to segmentIconFromRaw fails even for "Home", because the raw value is "home".
QString title(SegmentIcon segment)
{
    switch (segment) {
    case SegmentIcon::dashboard:
        return QStringLiteral("Home");
    case SegmentIcon::home:
        return QStringLiteral("Brain");
    case SegmentIcon::chat:
        return QStringLiteral("Chat");
    case SegmentIcon::workFlow:
        return QStringLiteral("Work Flow");
    case SegmentIcon::preference:
        return QString();
    case SegmentIcon::support:
        return QStringLiteral("Support");
    }
    return QString();
}

QString imageName(SegmentIcon segment)
{
    switch (segment) {
    case SegmentIcon::dashboard:
        return QStringLiteral("house");
    case SegmentIcon::home:
        return QStringLiteral("brain");
    case SegmentIcon::chat:
        return QStringLiteral("message.badge");
    case SegmentIcon::support:
        return QStringLiteral("questionmark.bubble");
    case SegmentIcon::workFlow:
    case SegmentIcon::preference:
        return QString();
    }
    return QString();
}

// The list is built at the first call and lives until the program ends, so callers may keep the
// reference.
const QList<SegmentIcon>& allSegmentIcons()
{
    static const QList<SegmentIcon> all { SegmentIcon::dashboard, SegmentIcon::home, SegmentIcon::chat,
        SegmentIcon::workFlow, SegmentIcon::preference, SegmentIcon::support };
    return all;
}

QString rawValue(SourceCategory category)
{
    switch (category) {
    case SourceCategory::all:
        return QStringLiteral("All");
    case SourceCategory::local:
        return QStringLiteral("Local");
    case SourceCategory::apps:
        return QStringLiteral("Apps");
    case SourceCategory::web:
        return QStringLiteral("Web");
    }
    return QStringLiteral("All");
}

std::optional<SourceCategory> sourceCategoryFromRaw(const QString& raw)
{
    // This inline list decides which categories can be parsed; a new one has to be added here too.
    for (SourceCategory category :
        { SourceCategory::all, SourceCategory::local, SourceCategory::apps, SourceCategory::web }) {
        if (rawValue(category) == raw) {
            return category;
        }
    }
    return std::nullopt;
}

QList<BrainSidebarItem> sidebarItems(const QList<BrainItemNew>& brains)
{
    QList<BrainSidebarItem> items;
    items.reserve(brains.size());
    for (const BrainItemNew& brain : brains) {
        // The id is dereferenced for the row below, so this check has to come first. The result
        // can therefore be shorter than the input, and row numbers need not match.
        if (!brain.brainId) {
            continue;
        }
        items.append({ *brain.brainId, brain.name.value_or(QString()), brain.systemIconBrain });
    }
    return items;
}

QString rawValue(FilterBrainFileStatus filter)
{
    switch (filter) {
    case FilterBrainFileStatus::allFiles:
        return QStringLiteral("allFiles");
    case FilterBrainFileStatus::indexed:
        return QStringLiteral("indexed");
    case FilterBrainFileStatus::notIndexed:
        return QStringLiteral("notIndexed");
    case FilterBrainFileStatus::unSupported:
        return QStringLiteral("unSupported");
    }
    return QStringLiteral("allFiles");
}

std::optional<FilterBrainFileStatus> filterBrainFileStatusFromRaw(const QString& raw)
{
    for (FilterBrainFileStatus filter : allFilterBrainFileStatuses()) {
        if (rawValue(filter) == raw) {
            return filter;
        }
    }
    return std::nullopt;
}

QString getName(FilterBrainFileStatus filter)
{
    return filelist::tabLabel(filter);
}

const QList<FilterBrainFileStatus>& allFilterBrainFileStatuses()
{
    static const QList<FilterBrainFileStatus> all { FilterBrainFileStatus::allFiles, FilterBrainFileStatus::indexed,
        FilterBrainFileStatus::notIndexed, FilterBrainFileStatus::unSupported };
    return all;
}

QList<BrainFiles> filteredBrainFiles(FilterBrainFileStatus filter, const QList<BrainFiles>& brainFiles,
    const std::optional<QUuid>& externalIntegrationID, indexing::BrainFileType selectedContent,
    const QHash<QUuid, QUuid>& integrationIds)
{
    if (filter == FilterBrainFileStatus::allFiles) {
        return brainFiles;
    }
    const QString kind = indexing::rawValue(selectedContent);
    const auto indexed = qint16(indexing::FileLoadedType::Indexed);
    const auto unsupported = qint16(indexing::FileLoadedType::UnSupported);
    const auto deleted = qint16(indexing::FileLoadedType::DeletedInAutoSync);
    QList<BrainFiles> kept;
    for (const BrainFiles& file : brainFiles) {
        if (externalIntegrationID) {
            // The map is asked with contains before value, because value answers a null id for a
            // missing record, and that would match a null externalIntegrationID.
            if (!file.externalIntegration || !integrationIds.contains(*file.externalIntegration)
                || integrationIds.value(*file.externalIntegration) != *externalIntegrationID) {
                continue;
            }
        } else if (file.externalIntegration) {
            continue;
        }
        if (!file.type || *file.type != kind || !file.isFile) {
            continue;
        }
        // The last branch is what remains for notIndexed: a state that is neither indexed,
        // unsupported nor deleted by auto sync. A file deleted by auto sync thus appears under
        // allFiles alone.
        const bool keep = filter == FilterBrainFileStatus::indexed ? file.isLoaded == indexed
            : filter == FilterBrainFileStatus::unSupported
            ? file.isLoaded == unsupported
            : file.isLoaded != indexed && file.isLoaded != unsupported && file.isLoaded != deleted;
        if (keep) {
            kept.append(file);
        }
    }
    return kept;
}

std::optional<QString> fileCountBadge(std::optional<int> cachedCount, bool loading, const QLocale& locale)
{
    // A cached count of at least 1 wins even while a new count is loading. A cached 0 falls
    // through: "..." while loading, otherwise no badge.
    if (cachedCount && *cachedCount >= 1) {
        return numberInKsOrMillions(*cachedCount, locale);
    }
    if (loading) {
        return QStringLiteral("...");
    }
    return std::nullopt;
}

QString sidebarSourcesTitle(std::optional<int> cachedCount, bool loading)
{
    // Unlike the badge, a cached 0 counts as known here and gives "Sources (0)", also while
    // loading.
    if (cachedCount) {
        return QStringLiteral("Sources (%1)").arg(*cachedCount);
    }
    return loading ? QStringLiteral("Sources (...)") : QStringLiteral("Sources");
}

} // namespace corvane::mainwindow

namespace corvane::mainwindow {

bool offlineBadgeShown(SegmentIcon route, const std::optional<BrainItemNew>& selectedBrain, const QString& chatProvider)
{
    // The general chat's stand-in has no brain id; a brain called "default" has its own provider.
    const auto brainOnDevice = [&selectedBrain] {
        // Dereferences selectedBrain without a check, so both uses below test it first and rely on
        // short-circuit evaluation.
        return chat::isGeneralChat(selectedBrain->name.value_or(QString()), selectedBrain->brainId)
            || selectedBrain->provider == offlineProviderName;
    };
    if (route == SegmentIcon::chat) {
        // With no brain, chatProvider alone decides. A selected brain whose own provider is
        // another one hides the badge even when chatProvider is the offline one.
        return (!selectedBrain || brainOnDevice()) && chatProvider == offlineProviderName;
    }
    // Off the chat route chatProvider is ignored. No brain means no badge, and a brain needs both
    // to be on the device and to have the offline provider as its default for chat.
    return selectedBrain && brainOnDevice() && selectedBrain->defaultChatProvider == offlineProviderName;
}

} // namespace corvane::mainwindow

namespace corvane::mainwindow {

// Only the end of the name counts, in lower case: "scan.pdf" gives pdf, while "scan.PDF" and
// "scan.pdf.txt" give other. No ending here is the tail of another, so the order of the tests does
// not matter.
DefaultFileImageEnum getFileImage(const QString& fileName)
{
    if (fileName.endsWith(QLatin1String(".pdf"))) {
        return DefaultFileImageEnum::pdf;
    }
    if (fileName.endsWith(QLatin1String(".png"))) {
        return DefaultFileImageEnum::png;
    }
    if (fileName.endsWith(QLatin1String(".jpeg"))) {
        return DefaultFileImageEnum::jpeg;
    }
    if (fileName.endsWith(QLatin1String(".jpg"))) {
        return DefaultFileImageEnum::jpg;
    }
    return DefaultFileImageEnum::other;
}

QString getIcon(DefaultFileImageEnum kind)
{
    switch (kind) {
    case DefaultFileImageEnum::pdf:
        return QStringLiteral("pdfImage");
    // The three picture kinds share one asset, so a png also shows "jpgImage".
    case DefaultFileImageEnum::png:
    case DefaultFileImageEnum::jpeg:
    case DefaultFileImageEnum::jpg:
        return QStringLiteral("jpgImage");
    case DefaultFileImageEnum::other:
        return QStringLiteral("txtImage");
    }
    return QStringLiteral("txtImage");
}

} // namespace corvane::mainwindow
