#pragma once

#include "text/Markdown.h"
#include "vocabulary/ModelPreference.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace corvane {

class LanguageIdentifier;
class ToneRepository;

/// One writing action: a row of the writing-action table, or one a caller builds.
struct WritingAction
{
    QString title;
    /// The instruction placed ahead of the user's text.
    QString prompt;
    QString tip;
    QString keyb;
    double temperature = 0.7;
    /// The menu group; "Rewrite" for the rewriting tones.
    QString parent;
    /// Keep the user's text in front of the answer.
    bool retainOriginal = false;
    QString engine;
    /// Appended after the user's text.
    QString out;
    /// Show the answer in a window instead of writing it back.
    bool openWindow = false;
    bool isReply = false;
    int maxTokens = 2500;
    std::optional<QString> brainName;
    /// The id of the brain the action draws on: its request is redacted under that brain's setting.
    std::optional<QUuid> brainId;
    std::optional<QString> model;
    std::optional<ModelPreference> modelPreference;
    std::optional<double> snippetTemp;
    std::optional<int> snippetToken;

    /// What callers that know only a title pass: the engine looks the real row up by that title.
    static WritingAction blank()
    {
        WritingAction action;
        action.temperature = 0.2;
        action.engine = QStringLiteral("gpt-3.5-turbo-instruct");
        return action;
    }
};

/// The key an action's request is redacted under: the brain it draws on (by id where one is
/// known), else none, and the request leaves under the general chat's setting.
std::optional<QString> redactionBrainOf(const WritingAction& action);

/// The built-in tones, compared exactly.
const QStringList& defaultTones();

/// The commands that want the final result only ("Professional", "Friendly", "Brevane mode",
/// "Viral mode", "Persuasive", "Fix grammar"; exact comparison).
bool isFixGrammarOrRewrite(const QString& type);
/// The system prompt of a chat request of the given type.
QString getSystemPrompt(const QString& type);
/// The system prompt of presentation requests (slides in a modified JSON form).
const QString& presentationSystemPrompt();

/// The request to write like a tone's samples, followed by the samples numbered from 1.
QString toneSamples(const QStringList& examples);
/// The style instruction of a tone: empty for none ("", "none", "-none-" in any case); one line for
/// a built-in tone; the user's samples of a saved tone, numbered, between an opening request and
/// "# Sample Text Ends"; empty for a tone nobody saved.
QString getTrainingExamples(const QString& toneName, const ToneRepository* tones);

/// Every "{language}" in `prompt` becomes the name (in `locale`) of the language `input` is written
/// in, or " the same language" when it cannot be told.
QString languagePrompt(
    const QString& prompt, const QString& input, const LanguageIdentifier* language, const QLocale& locale = QLocale());

/// The prompt adjusted to the captured text's format: for plain text the requests to keep Markdown
/// are taken out, "(with the similar formatting)" becomes "(with similar line breaks)" and the
/// result is trimmed. A prompt that shows no Markdown counts as plain.
QString checkMarkdownCommand(const QString& prompt, PasteType capturedType);

/// Whether the text asks for the fill-in mode ("[ai will fill up here]", "[ai will fill the list]",
/// any case).
bool isEditMode(const QString& body);
/// Lines of 21 characters or more, joined with ".".
QString removeLimiters(const QString& input);

/// A writing command's text around its insertion point and the prompt sent for it.
struct WritingPrompt
{
    /// The text before the insertion point (all of it when there is no "[Insert]").
    QString before;
    std::optional<QString> after;
    QString prompt;
};

/// Instruction (`languagePrompt` for rewrites, "Fix grammar" and "Continue writing"), the text
/// before the insertion point, the action's `out`; with brain context in front, followed by
/// "Use the following content as the context throughout this conversation.".
WritingPrompt composeWritingPrompt(const WritingAction& action, const QString& text,
    const std::optional<QString>& brainContext, const LanguageIdentifier* language, const QLocale& locale = QLocale());

/// The text that is pasted back for an answer: joined with the original and the text after the
/// insertion point, trailing blanks and one "&nbsp;" at each end removed, a space in front for
/// "Continue writing" after a word. A "Unix command" is pasted without any line break or carriage
/// return at its end, so the user reviews it before it runs.
QString placedAnswer(const QString& answer, const QString& commandTitle, const WritingAction& action,
    const WritingAction& supplied, const WritingPrompt& parts);

/// What an error report shows.
struct ErrorReport
{
    QString message;
    /// "OpenAIPayment", "modelOption" or empty.
    QString image;
};
ErrorReport chatErrorReport(const QString& errorText);
ErrorReport completionErrorReport(const QString& description, bool tovaloEdition);

/// What the model is asked to decide about two questions; the system text of the request.
QString topicSimilarityInstruction();
/// The examples and the two questions, the program's words marked so only the questions are redacted.
QString topicSimilarityPrompt(const QString& first, const QString& second);

} // namespace corvane
