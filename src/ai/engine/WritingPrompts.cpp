/*
 * Builds the text of AI writing requests and prepares the answers for pasting back. A writing
 * command passes through `composeWritingPrompt`, which splits the user's text at the insertion
 * marker and joins it with the action's instruction; the `WritingPrompt` it returns must be kept,
 * because `placedAnswer` needs its two halves to fit the answer in again. The functions hold no
 * state beyond constant tables built on first use. Text that belongs to the program is wrapped in
 * `programText::ours`, so that redaction can tell it from the user's words: a new piece of fixed
 * text in a redacted request needs the same wrapping.
 */
#include "ai/engine/WritingPrompts.h"

#include "foundation/Graphemes.h"

#include <QRegularExpression>

#include "ai/provider/ProviderEnvironment.h"
#include "foundation/DebugLog.h"
#include "platform/LanguageIdentifier.h"
#include "redaction/BrainDirectory.h"
#include "redaction/ProgramText.h"
#include "text/StringHelpers.h"

namespace corvane {

namespace writing_prompts_detail {

const QString openAIStatusPage = QStringLiteral("https://status.openai.com");
const QString quotaHelpArticle = QStringLiteral("https://corvane.app/help/openai-quota");

QString trimmed(const QString& text)
{
    return trimmingLeadingAndTrailingSpaces(text);
}

} // namespace writing_prompts_detail

// The name decides: an action that has a `brainId` but no `brainName` yields nothing. The id goes
// along merely to refine the scope of a named brain.
std::optional<QString> redactionBrainOf(const WritingAction& action)
{
    if (!action.brainName) {
        return std::nullopt;
    }
    return redactionScopeOf(*action.brainName, action.brainId);
}

const QStringList& defaultTones()
{
    static const QStringList tones { QStringLiteral("Professional"), QStringLiteral("Casual"),
        QStringLiteral("Friendly") };
    return tones;
}

// The comparison is exact, so "fix grammar" does not match. "Casual" is a default tone yet absent
// here, so `getSystemPrompt` gives it the general prompt.
bool isFixGrammarOrRewrite(const QString& type)
{
    static const QStringList finalResultOnly { QStringLiteral("Professional"), QStringLiteral("Friendly"),
        QStringLiteral("Brevane mode"), QStringLiteral("Viral mode"), QStringLiteral("Persuasive"),
        QStringLiteral("Fix grammar") };
    return finalResultOnly.contains(type);
}

QString getSystemPrompt(const QString& type)
{
    return isFixGrammarOrRewrite(type)
        ? QStringLiteral("You are a helpful assistant. Only provide final result, without repeating the original "
                         "instruction.")
        : QStringLiteral("You are a helpful assistant.");
}

const QString& presentationSystemPrompt()
{
    static const QString prompt = QStringLiteral(
        "You are a helpful assistant who can create content for presentation in modified JSON format, as given in the "
        "examples. Title, Body, Type should be present in every item. You create 10 slides content in the language "
        "mentioned. Mix text and bullet points. Use '\n' for points, not numbers.\nExample: [{$$Title$$: "
        "$$DATA$$,$$Body$$: $$SOME DATA$$,$$Type$$: $$DATA$$}]\nBody should not be too long.");
    return prompt;
}

QString toneSamples(const QStringList& examples)
{
    using programText::ours;
    // Only the samples are the user's writing and scanned; the instruction around them leaves as written.
    QString text = ours(QStringLiteral(
        "Given the following sample text, please analyze and identify its distinctive stylistic elements in terms of "
        "tone, vocabulary, sentence structure, rhetorical devices, and pacing. Then use it rewrite the given input. Do "
        "not include any other messages or analytical information.\n# Sample Text Follows\n"));
    for (qsizetype i = 0; i < examples.size(); ++i) {
        // The label and the line break are wrapped apart from the sample, so that the sample stays
        // outside the mark. The samples "Hi" and "Bye" become "Example 1 :Hi" and "Example 2
        // :Bye", each on its own line.
        text += ours(QStringLiteral("Example ") + QString::number(i + 1) + QStringLiteral(" :")) + examples.at(i)
            + ours(u"\n");
    }
    return text;
}

// The checks run from cheapest to dearest: no tone, a built-in tone, then the repository. "None"
// is recognised in any case but a built-in tone only as spelt, so "casual" is looked up among the
// saved tones.
QString getTrainingExamples(const QString& toneName, const ToneRepository* tones)
{
    const QString lowered = toneName.toLower();
    if (toneName.isEmpty() || lowered == u"-none-" || lowered == u"none") {
        return {};
    }
    if (defaultTones().contains(toneName)) {
        // One of the program's own tones: its name is the program's word too.
        return programText::ours(QStringLiteral("I want you to respond in a ") + toneName + QStringLiteral(" tone.\n"));
    }
    // A null repository counts as a tone nobody saved. A saved tone with an empty sample list is
    // different: it still produces the opening request and the closing line.
    const std::optional<QStringList> examples = tones ? tones->examplesForTone(toneName) : std::nullopt;
    if (!examples) {
        return {};
    }
    return toneSamples(*examples) + programText::ours(QStringLiteral("\n# Sample Text Ends\n"));
}

QString languagePrompt(
    const QString& prompt, const QString& input, const LanguageIdentifier* language, const QLocale& locale)
{
    // The fallback starts with a space and stays in place when there is no identifier, when it
    // gives no code, or when Qt does not know the code.
    QString name = QStringLiteral(" the same language");
    if (language) {
        if (std::optional<QString> code = language->dominantLanguage(input)) {
            const QLocale spoken(*code);
            // `QLocale` turns a code it cannot parse into the C locale, so this test keeps the
            // name "C" out of the prompt.
            if (spoken.language() != QLocale::C) {
                // The language's name as the user's own locale spells it ("German" for an English user).
                name = QLocale::languageToString(spoken.language());
                // `languageToString` gives the English name. When the user's locale has the same
                // language as the text, the language's own name is used instead: German text gives
                // "German" under an English locale and "Deutsch" under a German one.
                if (locale.language() == spoken.language()) {
                    name = spoken.nativeLanguageName();
                }
                print("FOUND LANG", name);
            }
        }
    }
    QString adjusted = prompt;
    adjusted.replace(QStringLiteral("{language}"), name);
    return adjusted;
}

QString checkMarkdownCommand(const QString& prompt, PasteType capturedType)
{
    // Both conditions must hold for the prompt to pass untouched, and it is then not trimmed
    // either. The sentences below are matched letter for letter, so a prompt table that words them
    // differently would keep its request for Markdown.
    if (capturedType != PasteType::Plain && containsMarkdown(prompt)) {
        return prompt;
    }
    QString adjusted = prompt;
    adjusted.remove(QStringLiteral("Preserve the original markdown formatting and meaning."));
    adjusted.remove(QStringLiteral("I preserve the original markdown formatting."));
    adjusted.replace(QStringLiteral("(with the similar formatting)"), QStringLiteral("(with similar line breaks)"));
    // The table's closing may end in white space inside its mark of the program's words.
    return programText::trimmed(adjusted);
}

bool isEditMode(const QString& body)
{
    const QString lowered = body.toLower();
    return lowered.contains(u"[ai will fill up here]") || lowered.contains(u"[ai will fill the list]");
}

// A heading such as "Title" has 5 characters and is dropped, while "This sentence is long enough."
// has 29 and is kept. The pieces are joined by a full stop without a space, and input with short
// lines alone gives an empty string.
QString removeLimiters(const QString& input)
{
    // Lines of up to 20 characters (as the reader counts them) are headings and list markers.
    static const QRegularExpression lineBreaks(QStringLiteral("[\\n\\r\\x{2028}\\x{2029}\\x{0085}\\x{000B}\\x{000C}]"));
    QStringList kept;
    // A Windows line ending is split twice and leaves an empty piece between, which the length
    // test drops.
    for (const QString& piece : input.split(lineBreaks)) {
        if (graphemeCount(piece) > 20) {
            kept.append(piece);
        }
    }
    print(QStringLiteral("Kept lines: "), kept.size());
    return kept.join(u'.');
}

WritingPrompt composeWritingPrompt(const WritingAction& action, const QString& text,
    const std::optional<QString>& brainContext, const LanguageIdentifier* language, const QLocale& locale)
{
    WritingPrompt parts;
    parts.before = writing_prompts_detail::trimmed(text);
    QString instruction = action.prompt;
    // Just these commands have "{language}" filled in; for others the placeholder would go out as
    // it stands. The language is judged from the whole trimmed text, before it is split at the
    // marker.
    if (action.parent == u"Rewrite" || action.title == u"Fix grammar" || action.title == u"Continue writing") {
        instruction = languagePrompt(instruction, parts.before, language, locale);
    }
    // The two spellings are tried in this order, and the text is split at the one found, so
    // "[INSERT]" is ordinary text.
    const QString marker = text.contains(u"[Insert]") ? QStringLiteral("[Insert]")
        : text.contains(u"[insert]")                  ? QStringLiteral("[insert]")
                                                      : QString();
    if (!marker.isEmpty()) {
        const QStringList pieces = text.split(marker);
        // "Dear Ann, [Insert] Regards" gives "Dear Ann," before and "Regards" after. `after` is
        // set only when a marker was found, which is how `placedAnswer` knows that there is text
        // to put behind the answer.
        parts.before = writing_prompts_detail::trimmed(pieces.value(0));
        parts.after = writing_prompts_detail::trimmed(pieces.value(1));
    }
    // The text after the marker is not sent to the model; it comes back in `placedAnswer`.
    parts.prompt = instruction + parts.before + action.out;
    if (brainContext) {
        // The brain context goes in as the caller passed it, without a mark of its own; only the
        // joining sentence is wrapped as the program's words.
        parts.prompt = *brainContext
            + programText::ours(
                QStringLiteral("Use the following content as the context throughout this conversation."))
            + parts.prompt;
    }
    return parts;
}

QString placedAnswer(const QString& answer, const QString& commandTitle, const WritingAction& action,
    const WritingAction& supplied, const WritingPrompt& parts)
{
    QString result = answer;
    if (action.retainOriginal) {
        result = parts.before + u' ' + result;
    }
    if (parts.after) {
        result = parts.before + u' ' + result + u' ' + *parts.after;
    }
    if (commandTitle == u"Unix command") {
        // A terminal runs a line as soon as it receives a line break or carriage return: the command
        // is pasted for the user to read first.
        while (!result.isEmpty() && (result.back() == u'\n' || result.back() == u'\r' || result.back().isSpace())) {
            result.chop(1);
        }
    }
    result = trimming(trimTrailingSpaces(result), QStringLiteral("&nbsp;"));
    // The space is added last, because in front of a leading "&nbsp;" it would hide that from the
    // trimming above. Either the command's title or the supplied action's title is enough to ask
    // for it.
    if ((commandTitle == u"Continue writing" || supplied.title == u"Continue writing")
        && !parts.before.endsWith(u' ')) {
        result = u' ' + result;
    }
    return result;
}

// The error is lowered before the search, so the phrases here must be written in lower case to
// match. An error that fits neither phrase is shown unchanged and without an image.
ErrorReport chatErrorReport(const QString& errorText)
{
    const QString lowered = errorText.toLower();
    if (lowered.contains(u"response could not be decoded because")) {
        return { QStringLiteral("OpenAI server error, check out ") + writing_prompts_detail::openAIStatusPage
                + QStringLiteral(". Adding your credit card with OpenAI will also help."),
            QStringLiteral("OpenAIPayment") };
    }
    if (lowered.contains(u"exceeded your current quota, please check your plan and billing details")) {
        return { QStringLiteral("You exceeded your OpenAI usage quota; please add your credit card with OpenAI to "
                                "utilize the OpenAI endpoint. Check out my blog: ")
                + writing_prompts_detail::quotaHelpArticle,
            QStringLiteral("OpenAIPayment") };
    }
    return { errorText, QString() };
}

ErrorReport completionErrorReport(const QString& description, bool tovaloEdition)
{
    // Unlike in `chatErrorReport`, the search is case-sensitive, so the capital "R" matters.
    // Outside the Tovalo edition the description passes through as it came.
    if (tovaloEdition && description.contains(u"Response could not be decoded because")) {
        return { QStringLiteral(
                     "Tovalo backend has issues, you can wait or change the model for the important features "
                     "to 'GPT-3.5 Turbo' under  Preferences -> General."),
            QStringLiteral("modelOption") };
    }
    return { description, QString() };
}

QString topicSimilarityInstruction()
{
    return QStringLiteral(
        "Identify if the the second question is talking about the same topic as the first one or not.");
}

QString topicSimilarityPrompt(const QString& first, const QString& second)
{
    // The examples are the program's words and stay as written; only the two questions are redacted.
    return programText::ours(topicSimilarityInstruction()
               + QStringLiteral(
                   "\n"
                   "Examples:\n"
                   "Text 1: Does Web3 uses blockchain technology?||Text 2: Is Decentralization a must for Web "
                   "3?||Result:No\n"
                   "Text 1: What is life?||Text 2: Write me a tweet on it?||Result:Yes\n"
                   "Text 1: How do I get TZERO?||Text 2: Where is listed AlephZero?||Result:No\n"
                   "Text 1:What is karma?||Text 2: Are they related?||Result:Yes\n"
                   "Text 1: Will smart reply work on Outlook client?||Text 2: What are the other clients supported?||"
                   "Result:Yes\nText 1:"))
        + first + programText::ours(u"||Text 2: ") + second + programText::ours(u"||Result:");
}

} // namespace corvane
