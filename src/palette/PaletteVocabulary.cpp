/*
 * Keeps the palette's fixed vocabulary in constant tables and answers questions about it. Three
 * templates do the work: lookup goes from value to text, reverse from text to value, and order
 * lists a table's values. rawValue and the matching FromRaw function read the same table, so a
 * text written for a value reads back as that value. Further tables and switches give labels,
 * icons, output types and selection rules, and writingTitle chains the reverse searches to turn an
 * entry name into a writing title. Nothing here changes after it is first built.
 */
#include "palette/PaletteVocabulary.h"

#include "vocabulary/PreferencePane.h"

#include <array>
#include <utility>

namespace corvane::palette {

namespace {

// N is written by hand and must equal the number of rows. Too many rows fail to compile, but too
// few leave value-initialised pairs with a null text at the end.
template<typename E, std::size_t N> using Table = std::array<std::pair<E, const char16_t*>, N>;

// A linear search that returns the first row for the value. A new enumerator without a row still
// compiles and comes out as an empty string, so each table needs its row when an enum grows.
template<typename E, std::size_t N> QString lookup(const Table<E, N>& table, E value)
{
    for (const auto& [e, raw] : table) {
        if (e == value) {
            return QString::fromUtf16(raw);
        }
    }
    return {};
}

// Compares the whole string, case and blanks included: "Recent" gives C::recents, while "recent"
// or "Recent " gives nothing. With equal texts the first row would win, so texts in a reversed
// table must differ.
template<typename E, std::size_t N> std::optional<E> reverse(const Table<E, N>& table, const QString& raw)
{
    for (const auto& [e, text] : table) {
        if (raw == QStringView(text)) {
            return e;
        }
    }
    return std::nullopt;
}

// The result follows the rows, not the enum, so the header's promise of declaration order holds
// only while rows are kept in that order.
template<typename E, std::size_t N> QList<E> order(const Table<E, N>& table)
{
    QList<E> all;
    for (const auto& [e, raw] : table) {
        all << e;
    }
    return all;
}

// These texts are what entryFor reads back from stored runs. Changing one makes runs stored under
// the old text unreadable, and they drop out of the palette.
constexpr Table<OutputType, 6> outputs { {
    { OutputType::showPreview, u"showPreview" },
    { OutputType::showView, u"showView" },
    { OutputType::replaceText, u"replaceText" },
    { OutputType::showWindow, u"showWindow" },
    { OutputType::openUrl, u"openUrl" },
    { OutputType::addToBrain, u"addToBrain" },
} };

// Labels for display only, read by actionText and never reversed, so their wording can change
// without touching stored runs.
constexpr Table<OutputType, 6> actionTexts { {
    { OutputType::showPreview, u"In-line Preview" },
    { OutputType::showView, u"In-line Open" },
    { OutputType::replaceText, u"Overwrite" },
    { OutputType::showWindow, u"Open Window" },
    { OutputType::openUrl, u"Help Document" },
    { OutputType::addToBrain, u"Add to Brain" },
} };

using C = SuperCommandCategory;
// The three add-to-brain names differ only in their trailing blanks (two, none, one).
constexpr Table<C, 20> categories { {
    { C::recents, u"Recent" },
    { C::customCommand, u"Custom Command" },
    { C::command, u"Command" },
    { C::inlineReply, u"Inline Reply" },
    { C::rewriteCommand, u"Rewrite" },
    { C::contentAndUltis, u"Content and Utils" },
    { C::preference, u"Preferences" },
    { C::snippets, u"Snippet" },
    { C::snippetsWithAudio, u"Snippet with Audio" },
    { C::tones, u"Tones" },
    { C::translate, u"Translate" },
    { C::smartSuggestion, u"Smart Suggestion" },
    { C::duzevArizi, u"Add Content to Brain  " },
    { C::workFlow, u"WorkFlow" },
    { C::smartWriteWithBrain, u"Smart Write with Brain" },
    { C::continueWriteWithBrain, u"Continue Writing with Brain" },
    { C::chatWithbrain, u"Chat with Brain" },
    { C::addToBrainFile, u"Add Content to Brain" },
    { C::addToBrainWeb, u"Add Content to Brain " },
    { C::helpDocument, u"Help Document" },
} };

// Entry names, with both words capitalised; writingTitle starts from these and ends at the key
// words below.
constexpr Table<Command, 4> commands { {
    { Command::fixGrammar, u"Fix Grammar" },
    { Command::continueWriting, u"Continue Writing" },
    { Command::smartWrite, u"Smart Write" },
    { Command::summarize, u"Summarize" },
} };
// Differs from the entry names in the case of the second word: "Fix Grammar" against "Fix
// grammar". Only Summarize is the same in both.
constexpr Table<Command, 4> commandKeyWords { {
    { Command::fixGrammar, u"Fix grammar" },
    { Command::continueWriting, u"Continue writing" },
    { Command::smartWrite, u"Smart write" },
    { Command::summarize, u"Summarize" },
} };
constexpr Table<Command, 4> commandImages { {
    { Command::fixGrammar, u"wand.and.rays" },
    { Command::continueWriting, u"ellipsis" },
    { Command::smartWrite, u"bolt" },
    { Command::summarize, u"doc.plaintext" },
} };

constexpr Table<RewriteCommand, 5> rewrites { {
    { RewriteCommand::professional, u"Professional" },
    { RewriteCommand::friendly, u"Friendly" },
    { RewriteCommand::brevane, u"Brevane Mode" },
    { RewriteCommand::viral, u"Viral Mode" },
    { RewriteCommand::Persuasive, u"Persuasive Mode" },
} };
// No single rule leads here from the entry names: "Viral Mode" only changes case, but "Persuasive
// Mode" loses a word. Hence a table of its own.
constexpr Table<RewriteCommand, 5> rewriteKeyWords { {
    { RewriteCommand::professional, u"Professional" },
    { RewriteCommand::friendly, u"Friendly" },
    { RewriteCommand::brevane, u"Brevane mode" },
    { RewriteCommand::viral, u"Viral mode" },
    { RewriteCommand::Persuasive, u"Persuasive" },
} };

using T = Translate;
// One text serves as both entry name and key word, since keyWord for Translate returns rawValue.
// The Chinese names have no blank before the bracket, and a lookup must match that.
constexpr Table<T, 22> translations { {
    { T::english, u"to English" },
    { T::french, u"to French" },
    { T::german, u"to German" },
    { T::italian, u"to Italian" },
    { T::chineseSimplified, u"to Chinese(Simplified)" },
    { T::chineseTraditional, u"to Chinese(Traditional)" },
    { T::spanish, u"to Spanish" },
    { T::brPortuguese, u"to BR Portuguese" },
    { T::russian, u"to Russian" },
    { T::tamil, u"to Tamil" },
    { T::hindi, u"to Hindi" },
    { T::dutch, u"to Dutch" },
    { T::thai, u"to Thai" },
    { T::arabic, u"to Arabic" },
    { T::greek, u"to Greek" },
    { T::japanese, u"to Japanese" },
    { T::korean, u"to Korean" },
    { T::indonesian, u"to Indonesian" },
    { T::danish, u"to Danish" },
    { T::turkish, u"to Turkish" },
    { T::urdu, u"to Urdu" },
    { T::swedish, u"to Swedish" },
} };

using U = ToolsAndUtils;
constexpr Table<U, 11> tools { {
    { U::zazedEdod, u"Vadid Aduz" },
    { U::duzevArizi, u"Duzev Arizi" },
    { U::createBrain, u"Create Brain" },
    { U::recordNotes, u"Record Notes" },
    { U::readBook, u"Read a Book" },
    { U::email, u"Write an Email" },
    { U::blog, u"Write a Blog" },
    { U::headline, u"Write a Headline" },
    { U::presets, u"Presets" },
    { U::repurpose, u"Repurpose" },
    { U::workflow, u"Workflow" },
} };
// Several tools share an icon, so this table can only be read from tool to image.
constexpr Table<U, 11> toolImages { {
    { U::zazedEdod, u"ellipsis.message" },
    { U::duzevArizi, u"brain" },
    { U::createBrain, u"folder" },
    { U::recordNotes, u"mic" },
    { U::readBook, u"square.grid.2x2" },
    { U::email, u"square.grid.2x2" },
    { U::blog, u"square.grid.2x2" },
    { U::headline, u"square.grid.2x2" },
    { U::presets, u"text.book.closed" },
    { U::repurpose, u"square.grid.2x2" },
    { U::workflow, u"flowchart" },
} };

using S = SuperSuggestion;
// isSkippedInRecents takes its names from these rows, so a reworded suggestion stays skipped under
// its new text, while runs stored under the old one no longer match.
constexpr Table<S, 8> suggestions { {
    { S::replyMessage, u"Reply - Selected Message" },
    { S::replyThread, u"Reply - Email Thread" },
    { S::summarizeThread, u"Summarize - Email" },
    { S::summarizePage, u"Summarize - Web Page" },
    { S::qaWeb, u"Ask a Question - Active Web Page" },
    { S::qaEmail, u"Ask a Question - Active Email" },
    { S::elif, u"ELIF" },
    { S::summarizeYoutube, u"Summarize - YouTube Video" },
} };

} // namespace

QString rawValue(OutputType value)
{
    return lookup(outputs, value);
}
// Trailing blanks are part of the result. Trimming it would turn the duzevArizi and addToBrainWeb
// names into that of addToBrainFile.
QString rawValue(SuperCommandCategory value)
{
    return lookup(categories, value);
}
QString rawValue(Command value)
{
    return lookup(commands, value);
}
QString rawValue(RewriteCommand value)
{
    return lookup(rewrites, value);
}
QString rawValue(Translate value)
{
    return lookup(translations, value);
}
QString rawValue(ToolsAndUtils value)
{
    return lookup(tools, value);
}
QString rawValue(SuperSuggestion value)
{
    return lookup(suggestions, value);
}
// The enum has one value, so the argument is ignored; a second value would need a real lookup
// here.
QString rawValue(SuperCommandViews)
{
    return QStringLiteral("Smart Reply");
}

std::optional<OutputType> outputTypeFromRaw(const QString& raw)
{
    return reverse(outputs, raw);
}
// Blanks choose between the add-to-brain categories: none gives addToBrainFile, one addToBrainWeb,
// two duzevArizi.
std::optional<SuperCommandCategory> categoryFromRaw(const QString& raw)
{
    return reverse(categories, raw);
}
std::optional<Command> commandFromRaw(const QString& raw)
{
    return reverse(commands, raw);
}
std::optional<RewriteCommand> rewriteFromRaw(const QString& raw)
{
    return reverse(rewrites, raw);
}
std::optional<Translate> translateFromRaw(const QString& raw)
{
    return reverse(translations, raw);
}
std::optional<ToolsAndUtils> toolFromRaw(const QString& raw)
{
    return reverse(tools, raw);
}
std::optional<SuperSuggestion> suggestionFromRaw(const QString& raw)
{
    return reverse(suggestions, raw);
}

// Built on the first call and kept until the program ends, so callers may hold the reference. The
// other lists below work the same way.
const QList<OutputType>& allOutputTypes()
{
    static const QList<OutputType> all = order(outputs);
    return all;
}
const QList<SuperCommandCategory>& allCategories()
{
    static const QList<SuperCommandCategory> all = order(categories);
    return all;
}
const QList<Command>& allCommands()
{
    static const QList<Command> all = order(commands);
    return all;
}
const QList<RewriteCommand>& allRewriteCommands()
{
    static const QList<RewriteCommand> all = order(rewrites);
    return all;
}
const QList<Translate>& allTranslations()
{
    static const QList<Translate> all = order(translations);
    return all;
}
const QList<ToolsAndUtils>& allTools()
{
    static const QList<ToolsAndUtils> all = order(tools);
    return all;
}
const QList<SuperSuggestion>& allSuggestions()
{
    static const QList<SuperSuggestion> all = order(suggestions);
    return all;
}

QString actionText(OutputType value)
{
    return lookup(actionTexts, value);
}

// An empty result means the category has no header icon, not that something failed.
QString iconAction(SuperCommandCategory value)
{
    switch (value) {
    case C::duzevArizi:
        return QStringLiteral("text.document");
    case C::addToBrainFile:
        return QStringLiteral("folder");
    case C::addToBrainWeb:
        return QStringLiteral("globe");
    default:
        return {};
    }
}

// duzevArizi needs a selection, while the file and web forms of adding to a brain do not. A new
// category falls to the default and stays visible without one.
bool needsSelectedText(SuperCommandCategory value)
{
    switch (value) {
    case C::command:
    case C::inlineReply:
    case C::rewriteCommand:
    case C::tones:
    case C::translate:
    case C::duzevArizi:
    case C::smartWriteWithBrain:
    case C::continueWriteWithBrain:
    case C::chatWithbrain:
        return true;
    default:
        return false;
    }
}

QString keyWord(Command value)
{
    return lookup(commandKeyWords, value);
}
QString imageName(Command value)
{
    return lookup(commandImages, value);
}
// Summarize only shows its result; the other commands overwrite the selection. Runs stored as
// replaceText are therefore held back by entryFor while nothing is selected.
OutputType outPutType(Command value)
{
    return value == Command::summarize ? OutputType::showPreview : OutputType::replaceText;
}
QString keyWord(RewriteCommand value)
{
    return lookup(rewriteKeyWords, value);
}
QString imageName(ToolsAndUtils value)
{
    return lookup(toolImages, value);
}

// There is no default case, so a compiler that warns about switches can point out a new suggestion
// left without an image.
QString imageName(SuperSuggestion value)
{
    switch (value) {
    case S::replyMessage:
    case S::replyThread:
        return QStringLiteral("arrowshape.turn.up.left");
    case S::summarizeThread:
    case S::summarizePage:
        return QStringLiteral("list.bullet");
    case S::summarizeYoutube:
        return QStringLiteral("video");
    case S::qaWeb:
    case S::qaEmail:
        return QStringLiteral("questionmark.bubble");
    // Has no image; callers get an empty name.
    case S::elif:
        return {};
    }
    return {};
}

// Replies open a view, and everything else, questions included, shows a preview.
OutputType outPutType(SuperSuggestion value)
{
    return value == S::replyMessage || value == S::replyThread ? OutputType::showView : OutputType::showPreview;
}

// The question entries and elif are not in the list, so runs of those can still appear among
// recents.
bool isSkippedInRecents(const QString& commandName)
{
    static const QStringList skipped { rawValue(S::replyThread), rawValue(S::replyMessage),
        rawValue(S::summarizeThread), rawValue(S::summarizeYoutube), rawValue(S::summarizePage) };
    return skipped.contains(commandName);
}

const QList<PreferencePane>& preferencePanes()
{
    // The lambda runs once and copies each pane's title and icon in the order of
    // allPreferencePanes.
    static const QList<PreferencePane> panes = [] {
        QList<PreferencePane> all;
        for (PreferenceLeftSideType pane : allPreferencePanes()) {
            all.append({ title(pane), iconName(pane) });
        }
        return all;
    }();
    return panes;
}

bool isPreferencePane(const QString& title)
{
    return preferencePaneFromTitle(title).has_value();
}

// The three tables share no name, so the order of the searches does not affect today's result.
// "Brevane Mode" gives "Brevane mode", "to French" gives itself, and "Tones" gives nothing.
std::optional<QString> writingTitle(const QString& entryName)
{
    if (const auto command = commandFromRaw(entryName)) {
        return keyWord(*command);
    }
    if (const auto translation = translateFromRaw(entryName)) {
        return keyWord(*translation);
    }
    if (const auto rewrite = rewriteFromRaw(entryName)) {
        return keyWord(*rewrite);
    }
    return std::nullopt;
}

} // namespace corvane::palette
