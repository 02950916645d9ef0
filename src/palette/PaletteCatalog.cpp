/*
 * Turns records and fixed vocabularies into palette entries and maintains the category lists that
 * hold them. The builders share one helper for name, image, output and category, then add whatever
 * else an entry carries. Snippet entries must be built before their audio twins, which are made
 * from them and point back at their ids. updateCategory writes finished entries into the master
 * and visible lists alike, while the filters build new lists and leave their input untouched. No
 * state is kept between calls.
 */
#include "palette/PaletteCatalog.h"

#include "foundation/DebugLog.h"
#include "foundation/StrictJson.h"

#include <QFile>
#include <QSet>

#include <algorithm>

namespace corvane::palette {

namespace {

using C = SuperCommandCategory;

// The default-constructed item draws a random id, so building the same entry twice gives two
// unequal items. A caller that needs an identity that survives a rebuild has to overwrite the id,
// as snippetItems does.
SuperCommandItem entry(QString name, QString image, OutputType output, C category)
{
    SuperCommandItem item;
    item.name = std::move(name);
    item.imageName = std::move(image);
    item.outPuttype = output;
    item.superCommandCategory = category;
    return item;
}

bool isWebSearch(const QString& name)
{
    return name.toLower() == QLatin1String("web search");
}

} // namespace

// Input order is preserved, and of several brains with one name the first wins, id included.
// Duplicates are compared case-sensitively: "Work" and "work" both stay, while a second "Work" is
// dropped.
QList<PaletteBrain> paletteBrains(const QList<PaletteBrain>& brains, bool withDefault)
{
    QList<PaletteBrain> kept;
    QSet<QString> seen;
    // The general chat's entry has no id, so a brain the user called "default" is kept beside it.
    if (withDefault) {
        kept << PaletteBrain { QUuid(), QStringLiteral("default") };
    }
    for (const PaletteBrain& brain : brains) {
        // The prefix test is case-sensitive, the placeholder test is not: "xautoNotes" and "Change
        // Me" are dropped, "XautoNotes" is kept.
        if (brain.name.isEmpty() || brain.name.startsWith(QLatin1String("xauto"))
            || brain.name.toLower() == QLatin1String("change me") || seen.contains(brain.name)) {
            continue;
        }
        seen << brain.name;
        kept << brain;
    }
    return kept;
}

SuperCommandAndCategoryModel commandGroup(const EmbeddedViewSpec& smartReply)
{
    SuperCommandAndCategoryModel group { C::command, {} };
    for (Command command : allCommands()) {
        group.superCommandItem << entry(rawValue(command), imageName(command), outPutType(command), C::command);
    }
    SuperCommandItem reply = entry(rawValue(SuperCommandViews::smartReply), QStringLiteral("arrowshape.turn.up.left"),
        OutputType::showView, C::command);
    // Only this entry carries a view, so it is built outside the loop. The specification is
    // copied, so later changes to the caller's object don't reach the entry.
    reply.view = smartReply;
    group.superCommandItem << reply;
    return group;
}

SuperCommandAndCategoryModel rewriteGroup()
{
    SuperCommandAndCategoryModel group { C::rewriteCommand, {} };
    for (RewriteCommand rewrite : allRewriteCommands()) {
        group.superCommandItem << entry(
            rawValue(rewrite), imageName(rewrite), OutputType::replaceText, C::rewriteCommand);
    }
    return group;
}

SuperCommandAndCategoryModel translateGroup()
{
    SuperCommandAndCategoryModel group { C::translate, {} };
    for (Translate language : allTranslations()) {
        // The name comes from keyWord, not from rawValue as in the command, rewrite and tool
        // groups, so keyWord's text is what filterGroups searches.
        group.superCommandItem << entry(keyWord(language), imageName(language), OutputType::replaceText, C::translate);
    }
    return group;
}

SuperCommandAndCategoryModel toolsGroup()
{
    SuperCommandAndCategoryModel group { C::contentAndUltis, {} };
    for (ToolsAndUtils tool : allTools()) {
        group.superCommandItem << entry(rawValue(tool), imageName(tool), OutputType::showWindow, C::contentAndUltis);
    }
    return group;
}

SuperCommandAndCategoryModel preferenceGroup()
{
    SuperCommandAndCategoryModel group { C::preference, {} };
    for (const PreferencePane& pane : preferencePanes()) {
        group.superCommandItem << entry(pane.title, pane.iconName, OutputType::showWindow, C::preference);
    }
    return group;
}

// The category decides the name prefix, the output type and whether the rule for add categories
// applies. The initial values suit the three add categories; the chat and write cases override
// them. Any other category gives an empty list, which updateCategory would treat as a removal.
QList<SuperCommandItem> brainItems(SuperCommandCategory category, const QList<PaletteBrain>& brains)
{
    QString prefix;
    OutputType output = OutputType::addToBrain;
    bool addCategory = true;
    switch (category) {
    case C::duzevArizi:
        prefix = QStringLiteral("Add Text to - ");
        break;
    case C::addToBrainFile:
        prefix = QStringLiteral("Add File to ");
        break;
    case C::addToBrainWeb:
        prefix = QStringLiteral("Add Web to ");
        break;
    case C::chatWithbrain:
        prefix = QStringLiteral("Chat with ");
        output = OutputType::showPreview;
        addCategory = false;
        break;
    case C::continueWriteWithBrain:
        prefix = QStringLiteral("Continue write using ");
        output = OutputType::replaceText;
        addCategory = false;
        break;
    case C::smartWriteWithBrain:
        prefix = QStringLiteral("Smart write using ");
        output = OutputType::replaceText;
        addCategory = false;
        break;
    default:
        return {};
    }
    QList<SuperCommandItem> items;
    for (const PaletteBrain& brain : brains) {
        // The general chat is recognised by both its missing id and its name, so a user's brain
        // called "default" still gets an entry. "Web Search" gives no "Add File to " entry but
        // does give "Chat with Web Search".
        if ((brain.id.isNull() && brain.name == QLatin1String("default")) || (addCategory && isWebSearch(brain.name))) {
            continue;
        }
        SuperCommandItem item = entry(prefix + brain.name, QStringLiteral("brain"), output, category);
        // The bare name is stored separately because item.name now starts with the prefix: "Chat
        // with Work" carries "Work" here.
        item.description = brain.name;
        item.brainName = brain.name;
        // A null id leaves the optional unset, so testing brainId is enough to know whether a
        // record is attached.
        if (!brain.id.isNull()) {
            item.brainId = brain.id;
        }
        items << item;
    }
    return items;
}

QString tonePrompt(const QStringList& examples)
{
    QString prompt = QStringLiteral("I want you to rephrase exactly in my writing style. Here are some examples of my "
                                    "writing,\n");
    // The examples "Hi" and "Bye" become the lines "Example 1 :Hi" and "Example 2 :Bye". With no
    // examples the prompt is the introduction alone.
    for (qsizetype i = 0; i < examples.size(); ++i) {
        prompt += QStringLiteral("Example ") + QString::number(i + 1) + QStringLiteral(" :") + examples[i] + u'\n';
    }
    return prompt;
}

QList<SuperCommandItem> toneItems(const QList<ToneItem>& tones)
{
    QList<SuperCommandItem> items;
    for (const ToneItem& tone : tones) {
        // A tone without a title is still listed, with an empty name, so a search can find it by
        // its category only.
        SuperCommandItem item = entry(tone.title.value_or(QString()), QString(), OutputType::replaceText, C::tones);
        item.description = tonePrompt(tone.examples.value_or(QStringList()));
        items << item;
    }
    return items;
}

QList<SuperCommandItem> snippetItems(const QList<SnippetItem>& snippets)
{
    QList<SuperCommandItem> items;
    for (const SnippetItem& snippet : snippets) {
        // Only a missing title skips the snippet; a title that is present but empty passes.
        if (!snippet.title) {
            continue;
        }
        SuperCommandItem item = entry(*snippet.title, QStringLiteral("book"),
            snippet.newWindow ? OutputType::showPreview : OutputType::replaceText, C::snippets);
        // The first id available wins: the snippet's own, then its objectId, then a random one. In
        // the last case the entry gets a different id on every rebuild, so a highlight on it is
        // lost.
        item.id = snippet.id.value_or(snippet.objectId.isNull() ? QUuid::createUuid() : snippet.objectId);
        item.snippets = snippet.objectId;
        items << item;
    }
    return items;
}

// Each twin keeps its own random id, so it and its snippet can be highlighted separately in one
// list; parentSuperCommandID links it to the original. It also inherits the output type, so a
// snippet that opens a preview does so with audio too.
QList<SuperCommandItem> snippetAudioItems(const QList<SuperCommandItem>& snippetEntries)
{
    QList<SuperCommandItem> items;
    for (const SuperCommandItem& snippet : snippetEntries) {
        SuperCommandItem item = entry(snippet.name + QStringLiteral(" With Audio"), QStringLiteral("microphone"),
            snippet.outPuttype, C::snippetsWithAudio);
        item.parentSuperCommandID = snippet.id;
        item.snippets = snippet.snippets;
        items << item;
    }
    return items;
}

QList<SuperCommandItem> workflowItems(const QList<PaletteWorkflow>& workflows)
{
    QList<SuperCommandItem> items;
    for (const PaletteWorkflow& workflow : workflows) {
        // Unlike brains, workflows that share a name are all kept; workflowId tells them apart.
        if (workflow.name.isEmpty()) {
            continue;
        }
        SuperCommandItem item = entry(workflow.name, QStringLiteral("flowchart"), OutputType::showPreview, C::workFlow);
        item.description = workflow.name;
        item.workflowId = workflow.id;
        items << item;
    }
    return items;
}

QList<SuperCommandItem> helpDocItems(const QList<HelpDocument>& documents)
{
    QList<SuperCommandItem> items;
    for (const HelpDocument& document : documents) {
        SuperCommandItem item = entry(document.name, QStringLiteral("doc"), OutputType::openUrl, C::helpDocument);
        // The address travels in description; the item's url field stays unset.
        item.description = document.url;
        items << item;
    }
    return items;
}

SuperCommandItem suggestionItem(SuperSuggestion suggestion)
{
    SuperCommandItem item
        = entry(rawValue(suggestion), imageName(suggestion), outPutType(suggestion), C::smartSuggestion);
    // This sets the optional to an empty string, which is not the same as leaving it unset:
    // has_value() is true for a suggestion.
    item.brainName = QString();
    return item;
}

qsizetype indexOfCategory(const PaletteGroups& groups, SuperCommandCategory category)
{
    for (qsizetype i = 0; i < groups.size(); ++i) {
        if (groups[i].superCommandCategory == category) {
            return i;
        }
    }
    return -1;
}

void removeCategory(PaletteGroups& groups, SuperCommandCategory category)
{
    groups.removeIf(
        [category](const SuperCommandAndCategoryModel& group) { return group.superCommandCategory == category; });
}

void updateCategory(PaletteGroups& visible, PaletteGroups& master, SuperCommandCategory category,
    const QList<SuperCommandItem>& items, std::optional<int> index)
{
    // Removal comes first, so neither list is ever given a group without entries here.
    if (items.isEmpty()) {
        removeCategory(master, category);
        removeCategory(visible, category);
        return;
    }
    // A category already present keeps its position and `index` is ignored. Both lists receive the
    // same items, ids included, so an id highlighted in one can be found in the other.
    auto place = [&](PaletteGroups& groups) {
        const qsizetype at = indexOfCategory(groups, category);
        if (at >= 0) {
            groups[at].superCommandItem = items;
            return;
        }
        const SuperCommandAndCategoryModel group { category, items };
        if (index) {
            // The clamp uses the size of the list at hand, so the position can differ between the
            // two: index 5 stays 5 in a master of eight groups but becomes 2, the end, in a
            // visible list of two.
            groups.insert(std::clamp<qsizetype>(*index, 0, groups.size()), group);
        } else {
            groups.append(group);
        }
    };
    place(master);
    place(visible);
}

PaletteGroups filterTextSelection(const PaletteGroups& groups)
{
    PaletteGroups kept;
    for (const SuperCommandAndCategoryModel& group : groups) {
        if (!needsSelectedText(group.superCommandCategory)) {
            kept << group;
        }
    }
    return kept;
}

// An empty search string matches nothing and gives an empty result, not the whole master list, so
// a caller must handle "no search" itself.
PaletteGroups filterGroups(const PaletteGroups& master, const QString& searchString)
{
    const QString query = searchString.toLower();
    QString categoryQuery = query;
    // Names are searched with the trailing blanks kept, categories without them. "chat " therefore
    // matches "Chat with Work" by name, while a blank typed after a category's name doesn't lose
    // that category.
    while (categoryQuery.endsWith(u' ') || categoryQuery.endsWith(u'\t')) {
        categoryQuery.chop(1);
    }
    auto contextual = [](SuperCommandCategory category) {
        return category == C::recents || category == C::smartSuggestion;
    };
    PaletteGroups result;
    for (const SuperCommandAndCategoryModel& group : master) {
        if (contextual(group.superCommandCategory)) {
            continue;
        }
        SuperCommandAndCategoryModel kept { group.superCommandCategory, {} };
        for (const SuperCommandItem& item : group.superCommandItem) {
            // Tested again for each entry because an item's own category need not equal that of
            // the group holding it.
            if (contextual(item.superCommandCategory)) {
                continue;
            }
            const bool byName = !query.isEmpty() && item.name.toLower().contains(query);
            // A string contains the empty string, so without the isEmpty test a query of blanks
            // alone would match every category.
            const bool byCategory
                = !categoryQuery.isEmpty() && rawValue(item.superCommandCategory).toLower().contains(categoryQuery);
            if (byName || byCategory) {
                kept.superCommandItem << item;
            }
        }
        // Groups with no match are left out, so the result has no empty categories.
        if (!kept.superCommandItem.isEmpty()) {
            result << kept;
        }
    }
    return result;
}

QList<HelpDocument> decodeHelpDocs(const QByteArray& json)
{
    Result<Json> parsed = parseJson(json);
    // An empty array passes this test and gives an empty list without a message.
    if (!parsed || !parsed->is_array()) {
        print(QStringLiteral("Help documents could not be read"));
        return {};
    }
    QList<HelpDocument> documents;
    for (const Json& element : *parsed) {
        Result<qint64> id = requiredInteger(element, QStringLiteral("id"));
        Result<QString> name = requiredString(element, QStringLiteral("name"));
        Result<QString> url = requiredString(element, QStringLiteral("url"));
        if (!id || !name || !url) {
            print(QStringLiteral("Help documents could not be read"));
            return {};
        }
        documents << HelpDocument { int(*id), *name, *url };
    }
    return documents;
}

QList<HelpDocument> loadHelpDocs()
{
    QFile file(QStringLiteral(":/palette/HelpDocs.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        print(QStringLiteral("HelpDocs.json not found"));
        return {};
    }
    // Reads at most 1 << 20 bytes (1,048,576); a longer resource would reach the parser cut short.
    return decodeHelpDocs(file.read(1 << 20));
}

} // namespace corvane::palette
