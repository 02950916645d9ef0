/*
 * Finds a stored snippet, builds a model request from its tone examples, brain passages and
 * instruction, and delivers the answer. There are two routes: `snippetProcess` captures the
 * selection itself and pastes the result into the source application, while `completeSnippet` is
 * given the text and returns the result to its caller. Both get their `WritingAction` from
 * `snippetAction`, then let `snippetModel` choose the model and `snippetRequestText` join
 * instruction and text. Either route may open a window instead when the snippet asks for one and
 * is not a reply. The work is done in coroutines, so `this` can be destroyed during an await; a
 * `QPointer` tested afterwards guards the steps that follow.
 */
#include "ai/engine/SnippetCommands.h"

#include "ai/engine/AIEngine.h"
#include "ai/engine/BrainContext.h"
#include "ai/factory/AIProviderFactory.h"
#include "foundation/DebugLog.h"
#include "redaction/ProgramText.h"
#include "store/BrainRecords.h"

namespace corvane {

namespace snippet_commands_detail {

QString trimmed(const QString& text)
{
    return trimmingLeadingAndTrailingSpaces(text);
}

// The result points into `rows`, so the caller must keep that list alive and unchanged while using
// it. Titles are compared exactly, including case. A row without an instruction is passed over, so
// with two rows of the same title the first one that has an instruction wins.
const SnippetItem* matchingSnippet(const QList<SnippetItem>& rows, const QString& title)
{
    for (const SnippetItem& row : rows) {
        if (row.title && *row.title == title && row.instruction && !row.instruction->isEmpty()) {
            return &row;
        }
    }
    return nullptr;
}

// The title does not affect the error. `snippetProcess` compares its domain, "Snippets", to decide
// whether a failure stays quiet, so a change of domain here changes which errors the user sees.
AppError noSnippetError(const QString& title)
{
    Q_UNUSED(title);
    return AppError(
        QStringLiteral("Snippets"), 1, QStringLiteral("There is no snippet with this name, or it has no instruction."));
}

} // namespace snippet_commands_detail

// Outside a reply the parts are joined by line breaks: prompt "P", text "T" and an empty `out`
// give "P\nT\n". A reply uses the thread as its main material and ends with its own cue, so
// `action.out` has no part in it.
QString snippetRequestText(const WritingAction& action, const QString& text, const QString& thread)
{
    using programText::ours;
    if (!action.isReply) {
        return action.prompt + u'\n' + text + u'\n' + action.out;
    }
    QString request = action.prompt
        + ours(QStringLiteral("\n\nHere is the current email thread to use to write the email reply. Write only the "
                              "reply body, i.e exclude subject in the output:\n"))
        + thread + QStringLiteral("\n\n");
    // In a reply the selected text is only a hint, and the hint sentence is left out when nothing
    // was selected.
    if (!text.isEmpty()) {
        request += ours(QStringLiteral("\n Use this hint to reply:")) + text;
    }
    return request + ours(QStringLiteral("\n\nMy reply:"));
}

// "-None-" in any case means no tone, but the default tones are matched exactly as spelled. Any
// other non-empty name counts as custom.
bool isCustomTone(const QString& tone)
{
    return !tone.isEmpty() && tone.toLower() != u"-none-" && !defaultTones().contains(tone);
}

// `engine` and its host are used without a test and must be set. `snippets`, `findBrain` and
// `brainContext` may be absent; each is tested before it is called.
SnippetCommands::SnippetCommands(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{ }

// The snippet's own model comes first, then the one set for the "Snippet write" feature, then the
// engine's default. A preference with an empty model name counts as not set.
ModelPreference SnippetCommands::snippetModel(const WritingAction& action) const
{
    if (action.modelPreference && !action.modelPreference->model.isEmpty()) {
        return *action.modelPreference;
    }
    AIEngine* engine = m_services.engine;
    if (std::optional<ModelPreference> feature = engine->featureModel(QStringLiteral("Snippet write"))) {
        return *feature;
    }
    return engine->defaultModelPreference();
}

QCoro::Task<Result<WritingAction>> SnippetCommands::findMatchingSnippet(QString title, QString textSelected)
{
    print("findMatchingSnippet");
    // This local list has to outlive `found`, which points into it. `snippetAction` takes the
    // snippet by value, so it works on its own copy.
    const QList<SnippetItem> rows = m_services.snippets ? m_services.snippets() : QList<SnippetItem>();
    const SnippetItem* found = snippet_commands_detail::matchingSnippet(rows, title);
    if (!found) {
        co_return Failure(snippet_commands_detail::noSnippetError(title));
    }
    auto building = snippetAction(*found, std::move(textSelected));
    co_return co_await std::move(building);
}

// Builds everything but the selected text, which callers add later through `snippetRequestText`;
// here the selection serves only as the question for the brain. The prompt is made in the order
// examples, brain context, "Now, " and the instruction. A missing or empty instruction fails
// before any retrieval starts.
QCoro::Task<Result<WritingAction>> SnippetCommands::snippetAction(SnippetItem snippet, QString textSelected)
{
    QPointer<SnippetCommands> self(this);
    if (!snippet.instruction || snippet.instruction->isEmpty()) {
        co_return Failure(snippet_commands_detail::noSnippetError(snippet.title.value_or(QString())));
    }
    const QString tone = snippet.tone.value_or(QString());
    const QString storedBrain = snippet.brain.value_or(QString());
    const std::optional<BrainItemNew> brain = storedBrain.isEmpty() || !m_services.findBrain
        ? std::optional<BrainItemNew>()
        : m_services.findBrain(storedBrain);
    // The brain found speaks for itself; a name no brain has still asks the retrieval by it.
    const QString brainName = brain
        ? brain->safeName.value_or(removeSpecialCharsFromString(brain->name.value_or(QString())))
        : removeSpecialCharsFromString(storedBrain);
    AIEngine* engine = m_services.engine;
    const QString examples = getTrainingExamples(tone, engine->services().tones);

    WritingAction action;
    action.title = snippet.title.value_or(QString());
    action.temperature = 0.7;
    action.parent = QStringLiteral("Snippets");
    action.retainOriginal = snippet.preserveText;
    // Only a custom tone gets the closing cue about the user's writing style; for the others `out`
    // stays empty.
    action.out
        = isCustomTone(tone) ? programText::ours(QStringLiteral("\n\nResponse (in my writing style):\n")) : QString();
    action.openWindow = snippet.newWindow;
    action.isReply = snippet.isReply;
    action.maxTokens = 2500;
    // Must be set before the retrieval below, because `snippetModel(action)` reads it to choose
    // the model for the brain request.
    action.modelPreference = snippet.modelPreference;
    action.snippetTemp = snippet.snippetTemp;

    QString brainContext;
    // With no name, or "none", the prompt gets no context block and the action carries no brain
    // name or id.
    if (!brainName.isEmpty() && brainName != u"none") {
        action.brainName = brain && brain->name ? brain->name : snippet.brain;
        action.brainId = brain ? brain->brainId : std::nullopt;
        // The brain is asked about the selection, or for a reply about the email thread, since
        // that is what has to be answered. A blank thread falls back to the selection.
        QString question = snippet_commands_detail::trimmed(textSelected);
        if (snippet.isReply) {
            const QString thread = engine->services().host->frontApplicationMessages();
            if (!snippet_commands_detail::trimmed(thread).isEmpty()) {
                question = thread;
            }
        }
        QString context;
        if (BrainContextEntry* entry = m_services.brainContext) {
            BrainContextRequest request;
            request.brainName = brainName;
            request.textSelected = question;
            request.modelPref = snippetModel(action);
            request.brainItem = brain;
            auto retrieving = entry->getBrainContext(std::move(request));
            Result<QString> found = co_await std::move(retrieving);
            // The object may have been destroyed while the retrieval ran, so the build stops here
            // instead of going on for an owner that is gone.
            if (!self) {
                co_return Failure(snippet_commands_detail::noSnippetError(QString()));
            }
            // A brain that could not be asked fails the snippet: its answer would pass for one
            // drawn from the brain.
            if (!found) {
                co_return Failure(found.error());
            }
            context = *found;
        }
        // The program's sentences around the brain's passages leave as written; the passages, a headline the
        // user wrote for the brain and the snippet's instruction are the user's and scanned.
        using programText::ours;
        if (snippet.isReply) {
            if (!context.isEmpty()) {
                brainContext = ours(QStringLiteral(
                                   "Use the following content as the context to reply to the email. \n <Context>"))
                    + context + ours(QStringLiteral("</Context>"));
            }
        } else {
            const QString headline = brain ? brain->systemHeadline.value_or(QString()) : QString();
            // An empty headline falls back to the generic message, and a stored headline equal to
            // it counts as the program's text too. Only a headline that differs is left unmarked.
            const bool programs = headline.isEmpty() || headline == genericSystemMessage();
            brainContext = (programs ? ours(genericSystemMessage()) : headline) + ours(QStringLiteral("\n <Context>"))
                + context + ours(QStringLiteral("</Context>"));
        }
    }
    action.prompt = examples + brainContext + programText::ours(QStringLiteral("\n\nNow, "))
        + snippet.instruction.value_or(QString()) + u'\n';
    co_return action;
}

// Returns true once the work has been handed on to the palette, the completion or the source
// application. An empty name, a failed build, a failed chat answer or the destruction of this
// object gives false.
QCoro::Task<bool> SnippetCommands::snippetProcess(QString name)
{
    QPointer<SnippetCommands> self(this);
    AIEngine* engine = m_services.engine;
    WritingHost* host = engine->services().host;
    // Comes before the capture, and runs even when the name turns out to be empty.
    host->recordPointer();
    if (name.isEmpty()) {
        co_return false;
    }
    auto capturing = host->captureSelection();
    const QString captured = co_await std::move(capturing);
    if (!self) {
        co_return false;
    }
    BusyTicket busy = engine->beginBusy();
    auto finding = findMatchingSnippet(name, captured);
    Result<WritingAction> action = co_await std::move(finding);
    if (!self) {
        co_return false;
    }
    if (!action) {
        // A missing snippet stays quiet as before; a brain that could not be asked is told.
        if (action.error().domain() != snippet_commands_detail::noSnippetError(name).domain()) {
            host->openErrorWindow(name, action.error().message(), QString());
        }
        co_return false;
    }
    const ModelPreference preference = snippetModel(*action);
    // The palette receives the captured text and the snippet's name, not the prompt just built. A
    // reply never opens it, even with `openWindow` set, and goes on to be pasted.
    if (action->openWindow && !action->isReply) {
        host->openSuperCommand(captured, QString(), PaletteSnippetItem { name });
        co_return true;
    }
    const QString thread = action->isReply ? host->frontApplicationMessages() : QString();
    const QString request
        = checkMarkdownCommand(snippetRequestText(*action, captured, thread), host->capturedTextType());
    // A model that is not a chat model gets a fresh action whose prompt is the finished request,
    // with the brain name and id carried over. Temperatures are fixed on this route, 0.2 here and
    // 0.5 for chat; the snippet's own temperature counts only in `completeSnippet`.
    if (!AIProviderFactory::isChatModel(preference)) {
        WritingAction snippet;
        snippet.title = QStringLiteral("Snippet");
        snippet.prompt = request;
        snippet.temperature = 0.2;
        snippet.retainOriginal = action->retainOriginal;
        snippet.engine = preference.model;
        snippet.maxTokens = action->maxTokens;
        snippet.model = preference.model;
        snippet.brainName = action->brainName;
        snippet.brainId = action->brainId;
        busy.end();
        auto completing = engine->getCompletion(QString(), captured, snippet, preference);
        co_await std::move(completing);
        co_return true;
    }
    auto asking = engine->returnChatResponse(preference, request, QString(), 0.5, redactionBrainOf(*action));
    Result<QString> answer = co_await std::move(asking);
    if (!self) {
        co_return false;
    }
    busy.end();
    if (!answer) {
        const QString message = answer.error().message();
        engine->reportError(name, preference, chatErrorReport(message), message);
        co_return false;
    }
    // Without a captured selection there is no earlier text to compare the answer with, so no diff
    // is offered.
    if (!captured.isEmpty()) {
        host->offerDiff(captured, *answer);
    }
    // With `retainOriginal`, a selection "abc" and an answer "xyz" are pasted as "abc xyz";
    // otherwise the answer alone is pasted.
    host->pasteIntoSource(action->retainOriginal ? captured + u' ' + *answer : *answer);
    co_return true;
}

// Looks the snippet up by title and treats a stored temperature of 0 as not set. The early return
// records the pointer itself because it never reaches `completeSnippet`, which does so for the
// other cases.
QCoro::Task<Result<QString>> SnippetCommands::snippetCompletionProcess(QString name, QString textSelected)
{
    if (name.isEmpty()) {
        m_services.engine->services().host->recordPointer();
        co_return Failure(snippet_commands_detail::noSnippetError(name));
    }
    const QList<SnippetItem> rows = m_services.snippets ? m_services.snippets() : QList<SnippetItem>();
    const SnippetItem* found = snippet_commands_detail::matchingSnippet(rows, name);
    auto completing = completeSnippet(
        found ? std::optional(*found) : std::nullopt, std::move(textSelected), ZeroTemperature::unset);
    co_return co_await std::move(completing);
}

// Looks the snippet up by id and keeps a stored temperature of 0 as a real value. A null id
// matches nothing, and the missing snippet is then reported by `completeSnippet`.
QCoro::Task<Result<QString>> SnippetCommands::snippetCompletionById(QUuid snippetId, QString textSelected)
{
    std::optional<SnippetItem> found;
    if (!snippetId.isNull() && m_services.snippets) {
        for (const SnippetItem& row : m_services.snippets()) {
            if (row.objectId == snippetId) {
                // Copied out because the list being walked is a temporary that ends with the loop.
                found = row;
                break;
            }
        }
    }
    auto completing = completeSnippet(std::move(found), std::move(textSelected), ZeroTemperature::kept);
    co_return co_await std::move(completing);
}

// The shared end of both lookups. An absent `snippet` is how they report that nothing was found,
// and it becomes the usual error here, after the pointer has been recorded.
QCoro::Task<Result<QString>> SnippetCommands::completeSnippet(
    std::optional<SnippetItem> snippet, QString textSelected, ZeroTemperature zero)
{
    QPointer<SnippetCommands> self(this);
    AIEngine* engine = m_services.engine;
    WritingHost* host = engine->services().host;
    host->recordPointer();
    if (!snippet) {
        co_return Failure(snippet_commands_detail::noSnippetError(QString()));
    }
    auto building = snippetAction(*snippet, textSelected);
    Result<WritingAction> action = co_await std::move(building);
    if (!self) {
        co_return Failure(snippet_commands_detail::noSnippetError(QString()));
    }
    if (!action) {
        co_return Failure(action.error());
    }
    const QString prompt = checkMarkdownCommand(action->prompt, host->capturedTextType());
    const ModelPreference preference = snippetModel(*action);
    if (action->openWindow && !action->isReply) {
        ChatOpening opening;
        // The chat takes the whole question as the user's, as it takes what the user types.
        opening.question = programText::unmarked(prompt + u'\n' + textSelected + u'\n' + action->out);
        opening.hideFirst = true;
        opening.model = preference.model;
        opening.provider = preference.provider;
        opening.brainName = action->brainName.value_or(QString());
        host->openChat(opening);
        // An empty string is a success: the chat window has taken over and there is no text for
        // the caller to insert.
        co_return QString();
    }
    WritingAction checked = *action;
    checked.prompt = prompt;
    const QString thread = action->isReply ? host->frontApplicationMessages() : QString();
    const QString request
        = checkMarkdownCommand(snippetRequestText(checked, textSelected, thread), host->capturedTextType());
    // A stored 0.8 is used as it is for both lookups, and a missing value gives 0.3. A stored 0
    // gives 0 when the snippet was found by id, but 0.3 when it was found by name.
    const bool chosen = action->snippetTemp && (*action->snippetTemp != 0 || zero == ZeroTemperature::kept);
    const double temperature = chosen ? *action->snippetTemp : 0.3;
    if (!AIProviderFactory::isChatModel(preference)) {
        auto completing = engine->getCompletionDataAsync(
            preference, request, temperature, QString(), 1000, QString(), redactionBrainOf(*action));
        co_return co_await std::move(completing);
    }
    BusyTicket busy = engine->beginBusy();
    auto asking = engine->returnChatResponse(preference, request, QString(), temperature, redactionBrainOf(*action));
    // After this await only the coroutine's own locals and parameters are read, so `self` is not
    // tested again.
    Result<QString> answer = co_await std::move(asking);
    if (!answer) {
        co_return answer;
    }
    co_return action->retainOriginal ? textSelected + u' ' + *answer : *answer;
}

QCoro::Task<bool> SnippetCommands::findTopicSimilarity(QString first, QString second, ModelPreference modelPref)
{
    // The two questions travel in the message, which is redacted; the system text is the
    // instruction alone, since it leaves as written.
    auto asking = m_services.engine->askModel(
        modelPref, topicSimilarityInstruction(), topicSimilarityPrompt(first, second), 0.5);
    const Result<QString> answer = co_await std::move(asking);
    // A failed request counts as not similar. The answer is lowered first, so "Yes." and "YES"
    // both give true.
    co_return answer && answer->toLower().contains(u"yes");
}

} // namespace corvane

#include "moc_SnippetCommands.cpp"
