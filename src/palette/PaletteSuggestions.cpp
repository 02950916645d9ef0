/*
 * Builds the palette's "Smart Suggestion" and "Recent" groups from stored runs and from what is in
 * front. insertSuggestionsAndRecents drives it: it drops the old groups, has buildSuggestions join
 * fixed entries with top commands, then has buildRecents list runs outside those top commands.
 * Both builders pass stored records through entryFor, which rejects runs that don't fit the
 * present selection or brains. The small predicates on FrontContext decide which fixed entries
 * apply, and they rest on pageTextReadable as well as on the app or address.
 */
#include "palette/PaletteSuggestions.h"

#include "palette/PaletteCatalog.h"
#include "palette/PaletteServices.h"
#include "palette/RecentCommands.h"

#include <QUrl>

namespace corvane::palette {

namespace {

using C = SuperCommandCategory;

const QStringList webMailHosts { QStringLiteral("mail.google.com"), QStringLiteral("outlook.office.com"),
    QStringLiteral("outlook.live.com") };

bool onWebMail(const QString& url)
{
    for (const QString& host : webMailHosts) {
        if (url.contains(host)) {
            return true;
        }
    }
    return false;
}

// Runs in these categories mean nothing without a brain, so entryFor drops them when theirs no
// longer exists.
bool inBrainCategory(C category)
{
    return category == C::duzevArizi || category == C::smartWriteWithBrain || category == C::continueWriteWithBrain
        || category == C::chatWithbrain;
}

/// An entry for a stored run, or nothing when the run may not be offered now.
std::optional<SuperCommandItem> entryFor(
    const RecentsSuperCommand& record, C fallback, const SuggestionContext& context)
{
    const std::optional<OutputType> output = outputTypeFromRaw(record.outPuttype.value_or(QString()));
    // The empty check must stay first, since the next test dereferences output. A replaceText run
    // needs a selection to overwrite.
    if (!output || (!context.hasSelection && *output == OutputType::replaceText)
        || isSkippedInRecents(record.commandName.value_or(QString()))) {
        return std::nullopt;
    }
    // A missing or unknown stored category takes the caller's: smartSuggestion from
    // buildSuggestions, recents from buildRecents.
    const C category = categoryFromRaw(record.superCommandCategory.value_or(QString())).value_or(fallback);
    const QString name = record.brainSelected.value_or(QString());
    // A run names its brain by id, under the brain's name of now; runs stored before ids were kept
    // find theirs by name.
    std::optional<PaletteBrain> brain;
    for (const PaletteBrain& candidate : context.brains) {
        const bool same = record.brainId ? candidate.id == *record.brainId : candidate.name == name;
        // The first match wins; later brains with the same name are passed over.
        if (same && !brain) {
            brain = candidate;
        }
    }
    if (inBrainCategory(category) && !brain) {
        return std::nullopt;
    }
    SuperCommandItem item;
    item.name = record.commandName.value_or(QString());
    item.imageName = record.imageName.value_or(QString());
    // Falls from the brain's present name to the stored name, then to "default". A run stored with
    // an id as "Work" shows "Job" once that brain is renamed "Job".
    const QString shownName = brain ? brain->name : record.brainSelected.value_or(QStringLiteral("default"));
    item.description = shownName;
    item.brainName = shownName;
    // The general chat's entry has a null id, so its item keeps brainId unset.
    if (brain && !brain->id.isNull()) {
        item.brainId = brain->id;
    }
    item.outPuttype = *output;
    item.superCommandCategory = category;
    return item;
}

} // namespace

FrontContext frontContext(const PaletteDesk* desk, const QString& url)
{
    // Without a desk the address is dropped too, and pageTextReadable stays false, which rules out
    // every fixed suggestion.
    return desk ? FrontContext { desk->activeApp(), url, desk->canReadPageText() } : FrontContext {};
}

bool isBrowserApp(const QString& appId)
{
    // Whole ids are compared after lowering the input, so entries here must be lower case and
    // variants such as "firefox-esr" need their own.
    static const QStringList browsers { QStringLiteral("firefox"), QStringLiteral("firefox-esr"),
        QStringLiteral("google-chrome"), QStringLiteral("google-chrome-beta"), QStringLiteral("chromium"),
        QStringLiteral("chromium-browser"), QStringLiteral("brave-browser"), QStringLiteral("microsoft-edge"),
        QStringLiteral("vivaldi-stable"), QStringLiteral("opera"), QStringLiteral("epiphany") };
    return browsers.contains(appId.toLower());
}

bool isMailApp(const QString& appId)
{
    static const QStringList mail { QStringLiteral("thunderbird"), QStringLiteral("evolution"), QStringLiteral("geary"),
        QStringLiteral("kmail") };
    return mail.contains(appId.toLower());
}

bool isYoutube(const FrontContext& front)
{
    // Says nothing about readable text; buildSuggestions tests that separately.
    return front.url.contains(QLatin1String("youtube.com/watch"));
}

bool inSupportedApps(const FrontContext& front)
{
    return front.pageTextReadable && (isMailApp(front.appId) || onWebMail(front.url));
}

bool isWebPage(const FrontContext& front)
{
    // Leaving out supported apps keeps the page summary and the thread entries apart: a browser on
    // mail.google.com gets only the latter.
    return front.pageTextReadable && !inSupportedApps(front) && isBrowserApp(front.appId);
}

bool checkLastComponentOrFragment(const QString& url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    // A text such as "mail.google.com/x" can parse as a relative path, so the scheme is asked for
    // as well.
    if (!parsed.isValid() || parsed.scheme().isEmpty()) {
        return false;
    }
    // A fragment decides alone and the path is then ignored. "#inbox" ends in 5 characters and
    // fails; "#inbox/" followed by a 16-character id passes. A bare "#" has no pieces and fails.
    if (parsed.hasFragment()) {
        const QStringList pieces = parsed.fragment().split(u'/', Qt::SkipEmptyParts);
        return !pieces.isEmpty() && pieces.last().size() >= 13;
    }
    const QStringList parts = parsed.path().split(u'/', Qt::SkipEmptyParts);
    return !parts.isEmpty() && parts.last().size() >= 13;
}

bool userInThread(const QString& url)
{
    // An empty address, as with a mail program, is not web mail and so counts as inside a thread.
    return !onWebMail(url) || checkLastComponentOrFragment(url);
}

QString shortenedForPlaceholder(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Measured after trimming: 35 characters stay whole, while 36 become 35 plus the dots, 38 in
    // all.
    return trimmed.size() > 35 ? trimmed.left(35) + QStringLiteral("...") : trimmed;
}

QList<SuperCommandItem> buildSuggestions(const QList<RecentsSuperCommand>& recents, const SuggestionContext& context)
{
    const QList<RecentsSuperCommand> top
        = getTopCommands(recents, context.front.appId, hostOfAddress(context.front.url), 3);
    QList<SuperCommandItem> suggestions;
    for (const RecentsSuperCommand& record : top) {
        if (std::optional<SuperCommandItem> item = entryFor(record, C::smartSuggestion, context)) {
            suggestions << *item;
        }
    }
    // Tested before isWebPage, because a video page in a known browser satisfies both and should
    // get one summary entry.
    if (isYoutube(context.front) && context.front.pageTextReadable) {
        suggestions.prepend(suggestionItem(SuperSuggestion::summarizeYoutube));
    } else if (isWebPage(context.front)) {
        suggestions.prepend(suggestionItem(SuperSuggestion::summarizePage));
    }
    if (inSupportedApps(context.front) && userInThread(context.front.url)) {
        // Each prepend goes above the last, so the code runs in reverse of the shown order:
        // summarizeThread ends up over replyThread.
        suggestions.prepend(suggestionItem(SuperSuggestion::replyThread));
        suggestions.prepend(suggestionItem(SuperSuggestion::summarizeThread));
    }
    if (context.hasSelection && context.front.pageTextReadable && inSupportedApps(context.front)
        && userInThread(context.front.url)) {
        suggestions.prepend(suggestionItem(SuperSuggestion::replyMessage));
    }
    // Cuts from the end, so top commands give way first. A selection in a mail thread gives 3
    // fixed entries and up to 3 top commands; of those 6, the last command is lost.
    return suggestions.mid(0, 5);
}

QList<SuperCommandItem> buildRecents(const QList<RecentsSuperCommand>& recents,
    const QList<RecentsSuperCommand>& topCommandRecords, const SuggestionContext& context)
{
    QStringList topNames;
    for (const RecentsSuperCommand& record : topCommandRecords) {
        topNames << record.commandName.value_or(QString());
    }
    QList<SuperCommandItem> entries;
    for (const RecentsSuperCommand& record : removeDuplicates(recents, topNames)) {
        if (std::optional<SuperCommandItem> item = entryFor(record, C::recents, context)) {
            // entryFor doesn't carry the parent id, so only recents get it.
            item->parentSuperCommandID = record.parentSuperCommandID;
            entries << *item;
        }
    }
    // Cut after filtering, so rejected runs take up none of the five places.
    return entries.mid(0, 5);
}

void insertSuggestionsAndRecents(
    PaletteGroups& visible, const QList<RecentsSuperCommand>& recents, const SuggestionContext& context)
{
    // Removing both groups first lets the function run again on the same list without doubling
    // them.
    removeCategory(visible, C::smartSuggestion);
    removeCategory(visible, C::recents);
    const QList<SuperCommandItem> suggestions = buildSuggestions(recents, context);
    if (!suggestions.isEmpty()) {
        visible.insert(0, SuperCommandAndCategoryModel { C::smartSuggestion, suggestions });
    }
    if (context.filesSelected) {
        return;
    }
    // Same arguments and limit as in buildSuggestions; change both together, or recents will
    // repeat or miss commands.
    const QList<RecentsSuperCommand> top
        = getTopCommands(recents, context.front.appId, hostOfAddress(context.front.url), 3);
    const QList<SuperCommandItem> recentEntries = buildRecents(recents, top, context);
    if (!recentEntries.isEmpty()) {
        // The suggestions may have been empty, so the first group has to be checked before placing
        // recents at index 1.
        const bool afterSuggestions = !visible.isEmpty() && visible.first().superCommandCategory == C::smartSuggestion;
        visible.insert(afterSuggestions ? 1 : 0, SuperCommandAndCategoryModel { C::recents, recentEntries });
    }
}

} // namespace corvane::palette
