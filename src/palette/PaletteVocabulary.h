#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane::palette {

// The palette's names are at once display texts and the values the recents store keeps, so they
// are compared exactly, trailing blanks included.

/// What running an entry does with it.
enum class OutputType
{
    showPreview,
    showView,
    replaceText,
    showWindow,
    openUrl,
    addToBrain,
};

enum class SuperCommandCategory
{
    recents,
    customCommand,
    command,
    inlineReply,
    rewriteCommand,
    contentAndUltis,
    preference,
    snippets,
    snippetsWithAudio,
    tones,
    translate,
    smartSuggestion,
    duzevArizi,
    workFlow,
    smartWriteWithBrain,
    continueWriteWithBrain,
    chatWithbrain,
    addToBrainFile,
    addToBrainWeb,
    helpDocument,
};

enum class Command
{
    fixGrammar,
    continueWriting,
    smartWrite,
    summarize,
};

enum class RewriteCommand
{
    professional,
    friendly,
    brevane,
    viral,
    Persuasive,
};

enum class Translate
{
    english,
    french,
    german,
    italian,
    chineseSimplified,
    chineseTraditional,
    spanish,
    brPortuguese,
    russian,
    tamil,
    hindi,
    dutch,
    thai,
    arabic,
    greek,
    japanese,
    korean,
    indonesian,
    danish,
    turkish,
    urdu,
    swedish,
};

enum class ToolsAndUtils
{
    zazedEdod,
    duzevArizi,
    createBrain,
    recordNotes,
    readBook,
    email,
    blog,
    headline,
    presets,
    repurpose,
    workflow,
};

enum class SuperSuggestion
{
    replyMessage,
    replyThread,
    summarizeThread,
    summarizePage,
    qaWeb,
    qaEmail,
    elif,
    summarizeYoutube,
};

/// The one embedded view an entry can carry.
enum class SuperCommandViews
{
    smartReply,
};

QString rawValue(OutputType value);
QString rawValue(SuperCommandCategory value);
QString rawValue(Command value);
QString rawValue(RewriteCommand value);
QString rawValue(Translate value);
QString rawValue(ToolsAndUtils value);
QString rawValue(SuperSuggestion value);
QString rawValue(SuperCommandViews value);

/// Exact, case-sensitive: any other string gives nothing.
std::optional<OutputType> outputTypeFromRaw(const QString& raw);
std::optional<SuperCommandCategory> categoryFromRaw(const QString& raw);
std::optional<Command> commandFromRaw(const QString& raw);
std::optional<RewriteCommand> rewriteFromRaw(const QString& raw);
std::optional<Translate> translateFromRaw(const QString& raw);
std::optional<ToolsAndUtils> toolFromRaw(const QString& raw);
std::optional<SuperSuggestion> suggestionFromRaw(const QString& raw);

/// In declaration order.
const QList<OutputType>& allOutputTypes();
const QList<SuperCommandCategory>& allCategories();
const QList<Command>& allCommands();
const QList<RewriteCommand>& allRewriteCommands();
const QList<Translate>& allTranslations();
const QList<ToolsAndUtils>& allTools();
const QList<SuperSuggestion>& allSuggestions();

/// The label of the run action ("In-line Preview", "Overwrite" …).
QString actionText(OutputType value);
/// The header icon of the three add-to-brain categories; empty for the others.
QString iconAction(SuperCommandCategory value);
/// Whether the category is hidden while nothing is selected.
bool needsSelectedText(SuperCommandCategory value);

/// The title the writing entry point knows the command by.
QString keyWord(Command value);
QString imageName(Command value);
OutputType outPutType(Command value);
QString keyWord(RewriteCommand value);
inline QString imageName(RewriteCommand)
{
    return QStringLiteral("pencil.and.outline");
}
inline QString keyWord(Translate value)
{
    return rawValue(value);
}
inline QString imageName(Translate)
{
    return QStringLiteral("doc.richtext");
}
QString imageName(ToolsAndUtils value);

/// Image and output of the fixed suggestions (those the palette lists itself).
QString imageName(SuperSuggestion value);
OutputType outPutType(SuperSuggestion value);
/// The five suggestion names never listed among recents or top commands.
bool isSkippedInRecents(const QString& commandName);

/// One preference pane: its title (entry name) and icon.
struct PreferencePane
{
    QString title;
    QString iconName;
};
const QList<PreferencePane>& preferencePanes();
bool isPreferencePane(const QString& title);

/// The writing title of a built-in entry name (`Command`, `Translate`, `RewriteCommand`, in that
/// order); nothing when the name is none of their raw values.
std::optional<QString> writingTitle(const QString& entryName);

} // namespace corvane::palette
