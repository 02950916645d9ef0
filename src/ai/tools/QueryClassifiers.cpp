/*
 * Asks a model for a JSON verdict on whether a question needs the agent, and turns the reply into
 * a classification. The path depends on whether there is a history: a first message and a
 * follow-up have their own prompt, parser and fallbacks, and both send through ask. The parsers
 * first cut out the object around a known key, then try the whole reply. A provider error is
 * handed back as an error result online but becomes a plain-answer verdict offline. The decision
 * parser at the end shares the same decoding helpers and sends no request itself.
 */
#include "ai/tools/QueryClassifiers.h"

#include "ai/provider/BaseAIProvider.h"
#include "foundation/DebugLog.h"
#include "foundation/Graphemes.h"
#include "foundation/Regex.h"
#include "redaction/ProgramText.h"
#include "text/ModelReplyText.h"

#include <nlohmann/json.hpp>

namespace corvane {

namespace classifier_detail {

// clang-format off
const QString toolsBlock = QStringLiteral(
        "## Available Tools (agentic mode provides access to these):\n"
        "- Duzev Arizi: Search, read, and find files in user's knowledge base / brain\n"
        "- Web Search: Search the web for current information\n"
        "- Web Fetch: Fetch and extract content from specific URLs\n"
        "- YouTube: Fetch and process YouTube video content\n"
        "- Diagram: Create diagrams, flowcharts, mindmaps, charts\n"
        "- Export: Save/export content as PDF, image, document, or other formats\n"
        "- File System: Read and write local files\n"
        "- AI: Advanced AI content generation and processing\n"
        "- Corvane Support: Answer questions about Corvane app itself (features, settings, how-to, troubleshooting, billing)\n");
// The key names in this prompt are a contract with decodeFirst and with the text scan in
// parseFirstMessageResponse; renaming one here means renaming it there. toolsBlock has to stay
// defined above both prompts, since constants at namespace scope are initialised in the order they
// appear.
const QString firstPrompt = QStringLiteral(
        "You are a query complexity analyzer for Corvane AI assistant. Determine if a user's query requires agentic mode (multi-step reasoning with tools) or can be handled as a simple query.\n"
        "\n"
        "Your response must be valid JSON only:\n"
        "{\n"
        "    \"needsAgenticMode\": true/false,\n"
        "    \"reasoning\": \"brief explanation\"\n"
        "}\n"
        "\n")
    + toolsBlock + QStringLiteral(
        "\n"
        "## Set needsAgenticMode to TRUE if query involves:\n"
        "- Any task that would benefit from the tools listed above\n"
        "- Comparison, analysis, or evaluation (compare X and Y, analyze, pros/cons, differences)\n"
        "- Generation or creation tasks (create, design, generate, plan, improve, optimize)\n"
        "- Multi-step reasoning or research\n"
        "- Export/output operations (PDF, image, mindmap, diagram, chart, table)\n"
        "- Questions about user's data across multiple documents\n"
        "- Web search requirements (current events, latest news, compare with web, real-time data)\n"
        "- URL content fetching (read this URL, fetch this page, summarize this link)\n"
        "- YouTube related queries (summarize this video, watch this, YouTube link)\n"
        "- Diagram or visual creation (flowchart, mindmap, chart, graph, diagram)\n"
        "- File reading, writing, or document summarization requests\n"
        "- Complex questions requiring multiple information sources\n"
        "- Questions about Corvane app itself (how to use features, where is settings, what is agentic mode, troubleshooting, billing)\n"
        "\n"
        "## Set needsAgenticMode to FALSE if query is:\n"
        "- Simple factual lookup (what is X, define Y, who is Z, when did) — UNLESS the question is about Corvane app itself\n"
        "- Simple single-step reasoning queries\n"
        "- Single-topic clarification or explanation\n"
        "- Direct questions that don't require any tool use\n"
        "- Acknowledgments or meta-queries (thanks, hello, etc.)\n"
        "- Very short queries (1-3 words) that are simple lookups\n"
        "\n"
        "## Important:\n"
        "- Analyze the INTENT of the query, not just keywords\n"
        "- Consider the query in ANY language - don't rely only on English keywords\n"
        "- If the query could benefit from ANY of the available tools, set needsAgenticMode to TRUE\n"
        "- When in doubt and the query seems tool-related, prefer TRUE\n"
        "- For purely conversational or simple factual queries, prefer FALSE\n"
        "- Return ONLY valid JSON, no additional text");
// Its keys are read by decodeFollowUp. The null offered for directAnswer decodes as no value,
// which validateFollowUpClassification accepts only when canAnswerFromContext is false.
const QString followPrompt = QStringLiteral(
        "You are a conversation analyzer for Corvane AI assistant. For follow-up questions, determine:\n"
        "1. Can this be answered from conversation context alone?\n"
        "2. If not, does it need agentic mode (tools)?\n"
        "\n"
        "Your response must be valid JSON only:\n"
        "{\n"
        "    \"canAnswerFromContext\": true/false,\n"
        "    \"directAnswer\": \"your complete answer\" or null,\n"
        "    \"needsAgenticMode\": true/false,\n"
        "    \"reasoning\": \"brief explanation\"\n"
        "}\n"
        "\n"
        "## Set canAnswerFromContext to TRUE (and provide directAnswer) if:\n"
        "- User asks for clarification or elaboration on previous answer\n"
        "- Question can be fully answered using information already discussed\n"
        "- Follow-up like \"tell me more\", \"elaborate\", \"explain that\", \"what do you mean\"\n"
        "- Asking about something explicitly mentioned in previous messages\n"
        "- Rephrasing or asking for summary of previous content\n"
        "\n")
    + toolsBlock + QStringLiteral(
        "\n"
        "## Set canAnswerFromContext to FALSE and needsAgenticMode to TRUE if:\n"
        "- User asks about a NEW topic not in conversation\n"
        "- Question requires fresh data from brain search or web search\n"
        "- Previous context doesn't contain sufficient information\n"
        "- User explicitly asks to \"search\" or \"find\" new information\n"
        "- Complex analysis, comparison, or generation is requested\n"
        "- User wants to compare with web data or external sources\n"
        "- Query would benefit from any of the available tools above\n"
        "- User wants to create diagrams, export content, fetch URLs, or use YouTube\n"
        "- User wants to read/write files or search their brain/knowledge base\n"
        "- Questions about Corvane app features, settings, or troubleshooting\n"
        "\n"
        "## Set canAnswerFromContext to FALSE and needsAgenticMode to FALSE if:\n"
        "- Simple factual lookup that doesn't need tools\n"
        "- Query is about a new topic but simple enough for direct LLM response\n"
        "\n"
        "## Guidelines:\n"
        "- ONLY use information from conversation history when canAnswerFromContext is true\n"
        "- When providing directAnswer, give a comprehensive response\n"
        "- If uncertain, prefer needsAgenticMode: true (safer to do more research)\n"
        "- Return ONLY valid JSON, no additional text");
// clang-format on

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

std::optional<nlohmann::json> parseObject(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    // The whole text has to be JSON: a sentence before or after the object makes the parse fail,
    // which is why the reply parsers try objectAround first.
    nlohmann::json parsed = nlohmann::json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return std::nullopt;
    }
    return parsed;
}

// No conversion is attempted: a missing key, the number 1 or the string "true" all give no value,
// and the decoders then reject the record.
std::optional<bool> boolMember(const nlohmann::json& object, const char* key)
{
    auto it = object.find(key);
    if (it == object.end() || !it->is_boolean()) {
        return std::nullopt;
    }
    return it->get<bool>();
}

// An empty string counts as a value here; only a missing key or another type gives none.
std::optional<QString> stringMember(const nlohmann::json& object, const char* key)
{
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(it->get<std::string>());
}

/// Absent or null: no value; any other non-text value fails the decode.
bool optionalString(const nlohmann::json& object, const char* key, std::optional<QString>& out)
{
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        out.reset();
        return true;
    }
    // out keeps its former content on this path, so a caller has to drop the record it was filling
    // when it gets false.
    if (!it->is_string()) {
        return false;
    }
    out = QString::fromStdString(it->get<std::string>());
    return true;
}

std::optional<FirstMessageClassification> decodeFirst(const QString& text)
{
    const std::optional<nlohmann::json> object = parseObject(text);
    if (!object) {
        return std::nullopt;
    }
    const std::optional<bool> needs = boolMember(*object, "needsAgenticMode");
    const std::optional<QString> reasoning = stringMember(*object, "reasoning");
    // Both members are required. A reply of {"needsAgenticMode": true} therefore fails here, but
    // parseFirstMessageResponse can still read the flag from the text.
    if (!needs || !reasoning) {
        return std::nullopt;
    }
    return FirstMessageClassification { *needs, *reasoning };
}

std::optional<FollowUpClassification> decodeFollowUp(const QString& text)
{
    const std::optional<nlohmann::json> object = parseObject(text);
    if (!object) {
        return std::nullopt;
    }
    FollowUpClassification value;
    const std::optional<bool> canAnswer = boolMember(*object, "canAnswerFromContext");
    const std::optional<bool> needs = boolMember(*object, "needsAgenticMode");
    const std::optional<QString> reasoning = stringMember(*object, "reasoning");
    // The optional answer is written straight into value, which is thrown away if its type is
    // wrong. Whether the flags and the answer fit together is not judged here but in
    // validateFollowUpClassification.
    if (!canAnswer || !needs || !reasoning || !optionalString(*object, "directAnswer", value.directAnswer)) {
        return std::nullopt;
    }
    value.canAnswerFromContext = *canAnswer;
    value.needsAgenticMode = *needs;
    value.reasoning = *reasoning;
    return value;
}

std::optional<FollowUpDecision> decodeDecision(const QString& text)
{
    const std::optional<nlohmann::json> object = parseObject(text);
    if (!object) {
        return std::nullopt;
    }
    FollowUpDecision decision;
    const std::optional<bool> needs = boolMember(*object, "needsMoreTools");
    // Only needsMoreTools is required. A missing or null answer or reasoning is accepted, while a
    // number or an object in their place rejects the whole decision.
    if (!needs || !optionalString(*object, "finalAnswer", decision.finalAnswer)
        || !optionalString(*object, "reasoning", decision.reasoning)) {
        return std::nullopt;
    }
    decision.needsMoreTools = *needs;
    return decision;
}

/// The first object that has `key` somewhere after its "{", up to the first "}" after the key.
std::optional<QString> objectAround(const QString& text, const QString& key)
{
    // [\s\S] is used so that the match can run across lines. The key goes into the pattern
    // unescaped, so it has to be free of regex metacharacters, as the plain-letter keys of the
    // three parsers are. A "}" inside a string value ends the match early: with the reasoning "use
    // {x}" the cut text stops after x}, its decode fails, and the parsers go on to the whole
    // reply.
    const Result<Regex> pattern
        = Regex::compile(QStringLiteral("\\{[\\s\\S]*?\"") + key + QStringLiteral("\"[\\s\\S]*?\\}"));
    if (!pattern) {
        return std::nullopt;
    }
    std::optional<RegexMatch> match = pattern->search(text);
    return match ? std::optional<QString>(match->captured(0)) : std::nullopt;
}

// Absent, empty and whitespace-only answers count as the same, so a model cannot pass validation
// with a reply of spaces.
bool isBlank(const std::optional<QString>& text)
{
    return !text || text->trimmed().isEmpty();
}

/// One plain request on a fresh copy of the caller's provider; redaction applies as to any
/// prompt (the copy keeps the caller's brain for its policy).
QCoro::Task<QString> ask(std::shared_ptr<BaseAIProvider> provider, QString system, QString user)
{
    // The classifier's system message is set on the copy, not on the provider the caller passed
    // in. The copy is a local of this coroutine, so it is kept alive until the awaited reply has
    // arrived.
    std::shared_ptr<BaseAIProvider> copy = provider->copyWithFreshHistory();
    copy->updateSystemMsg(system);
    auto sending = copy->sendMessage(std::move(user));
    co_return co_await std::move(sending);
}

/// A verdict that answers plainly (no agent, nothing from context), with the reason for the case.
FollowUpClassification plainAnswerFallback(bool offline, const QString& onlineReason, const QString& offlineReason)
{
    return FollowUpClassification { false, std::nullopt, false, offline ? offlineReason : onlineReason };
}

// Tries the JSON prompt first. If the reply cannot be read, an online provider yields a
// plain-answer verdict, while an offline one gets a second, simpler request. Both requests lie
// inside the try block, so a failure of the retry is handled like a failure of the first.
QCoro::Task<UnifiedClassificationResult> firstMessage(
    QString query, QString selectedBrain, std::shared_ptr<BaseAIProvider> provider, bool offline)
{
    try {
        auto asking = ask(provider, UnifiedClassifierPrompts::firstMessageSystemPrompt(),
            UnifiedClassifierPrompts::firstMessageUserPrompt(query, selectedBrain));
        const QString reply = co_await std::move(asking);
        // Thinking text is removed before parsing, as it may hold braces or a draft verdict that
        // objectAround would find ahead of the final one.
        if (std::optional<FirstMessageClassification> parsed
            = UnifiedQueryClassifier::parseFirstMessageResponse(UnifiedClassifierPrompts::stripThinkingTags(reply))) {
            print(QStringLiteral("[UnifiedClassifier] First message classified: needsAgenticMode=")
                + boolText(parsed->needsAgenticMode) + QStringLiteral(", reasoning length=")
                + QString::number(parsed->reasoning.size()));
            co_return UnifiedClassificationResult(*parsed);
        }
        if (!offline) {
            // A model that does not answer in the asked form is no reason to start the agent: the
            // question gets a plain answer.
            print("[UnifiedClassifier] Failed to parse first message response, answering directly");
            co_return UnifiedClassificationResult(
                FirstMessageClassification { false, QStringLiteral("Failed to parse classifier response") });
        }
        print("[UnifiedClassifier] 📴 Offline parse failed, retrying with YES/NO prompt");
        // "default" stands for no selected brain, so the question then speaks of web or file
        // search instead of brain content.
        const QString question = selectedBrain == u"default"
            ? QStringLiteral("Does this question need web search or file search to answer? Query: ")
            : QStringLiteral("Does this question need to search files or brain content to answer? Query: ");
        auto retrying = ask(provider, QStringLiteral("Answer YES or NO only."),
            question + u'"' + query + QStringLiteral("\"\nAnswer YES or NO:"));
        const QString answer = UnifiedClassifierPrompts::stripThinkingTags(co_await std::move(retrying)).toUpper();
        const bool needs = answer.startsWith(u"YES");
        print(QStringLiteral("[UnifiedClassifier] 📴 Offline retry result of ") + QString::number(answer.size())
            + QStringLiteral(" characters → needsAgenticMode=") + boolText(needs));
        co_return UnifiedClassificationResult(
            FirstMessageClassification { needs, QStringLiteral("Offline simplified classifier: ") + answer });
    } catch (const AppException& e) {
        print(QStringLiteral("[UnifiedClassifier] Error classifying first message: ") + e.error().message());
        // An online error travels in the result, and needsAgenticMode() returns true for it. That
        // differs from an unreadable reply, which ends in a plain answer.
        if (!offline) {
            co_return UnifiedClassificationResult(e.error());
        }
    }
    // Reached only after an exception with an offline provider, because each path through the try
    // block returns.
    print("[UnifiedClassifier] 📴 Offline error — defaulting to non-agentic mode");
    co_return UnifiedClassificationResult(FirstMessageClassification {
        false, QStringLiteral("Offline classification error, defaulting to non-agentic") });
}

// Works like firstMessage but with one request only: offline there is no YES/NO retry, and a reply
// that cannot be used goes straight to plainAnswerFallback, which picks the reason text by
// provider kind.
QCoro::Task<UnifiedClassificationResult> followUp(QString query, std::vector<Exchange> history, QString selectedBrain,
    std::shared_ptr<BaseAIProvider> provider, bool offline)
{
    try {
        auto asking = ask(provider, UnifiedClassifierPrompts::followUpSystemPrompt(),
            UnifiedClassifierPrompts::followUpUserPrompt(query, history, selectedBrain));
        const QString reply = co_await std::move(asking);
        const std::optional<FollowUpClassification> parsed = UnifiedQueryClassifier::parseFollowUpResponse(reply);
        // An unreadable or self-contradicting verdict gets a plain answer, never the agent.
        if (!parsed) {
            print("[UnifiedClassifier] Failed to parse follow-up response, answering directly");
            co_return UnifiedClassificationResult(
                plainAnswerFallback(offline, QStringLiteral("Failed to parse classifier response"),
                    QStringLiteral("Offline parse failure, defaulting to non-agentic")));
        }
        // A reply can decode well and still contradict itself, for example canAnswerFromContext
        // true with a null directAnswer. Passing it on would promise an answer that is not there.
        if (!UnifiedQueryClassifier::validateFollowUpClassification(*parsed)) {
            print("[UnifiedClassifier] Invalid follow-up classification, answering directly");
            co_return UnifiedClassificationResult(
                plainAnswerFallback(offline, QStringLiteral("Invalid classifier response"),
                    QStringLiteral("Offline invalid response, defaulting to non-agentic")));
        }
        print(QStringLiteral("[UnifiedClassifier] Follow-up classified: canAnswerFromContext=")
            + boolText(parsed->canAnswerFromContext) + QStringLiteral(", needsAgenticMode=")
            + boolText(parsed->needsAgenticMode));
        co_return UnifiedClassificationResult(*parsed);
    } catch (const AppException& e) {
        print(QStringLiteral("[UnifiedClassifier] Error classifying follow-up: ") + e.error().message());
        if (!offline) {
            co_return UnifiedClassificationResult(e.error());
        }
    }
    print("[UnifiedClassifier] 📴 Offline error — defaulting to non-agentic mode");
    // Offline is fixed to true because an online error has already returned above, so the empty
    // online reason is never used.
    co_return UnifiedClassificationResult(plainAnswerFallback(
        true, QString(), QStringLiteral("Offline classification error, defaulting to non-agentic")));
}

} // namespace classifier_detail

bool UnifiedClassificationResult::needsAgenticMode() const
{
    if (const auto* first = firstMessage()) {
        return first->needsAgenticMode;
    }
    if (const auto* follow = followUp()) {
        // An answer from context outranks the agent: when the model sets both flags to true, this
        // returns false.
        return !follow->canAnswerFromContext && follow->needsAgenticMode;
    }
    // Left for a result that holds an error instead of a verdict. It counts as needing the agent,
    // so a caller that wants to treat errors differently has to look at error() first.
    return true;
}

bool UnifiedClassificationResult::canAnswerDirectly() const
{
    const auto* follow = followUp();
    // This tests for an empty answer without trimming. A whitespace-only answer is already turned
    // into a fallback verdict by followUp, through validateFollowUpClassification.
    return follow && follow->canAnswerFromContext && follow->directAnswer && !follow->directAnswer->isEmpty();
}

std::optional<QString> UnifiedClassificationResult::directAnswer() const
{
    // Returns the stored answer even when canAnswerFromContext is false, since validation lets
    // such a verdict through with a warning. Ask canAnswerDirectly() before showing it.
    const auto* follow = followUp();
    return follow ? follow->directAnswer : std::nullopt;
}

QString UnifiedClassificationResult::reasoning() const
{
    if (const auto* first = firstMessage()) {
        return first->reasoning;
    }
    if (const auto* follow = followUp()) {
        return follow->reasoning;
    }
    // With no verdict of either kind the result has to hold an error, because error() is
    // dereferenced here.
    return QStringLiteral("Classification error: ") + error()->message();
}

namespace UnifiedClassifierPrompts {

const QString& firstMessageSystemPrompt()
{
    return classifier_detail::firstPrompt;
}

const QString& followUpSystemPrompt()
{
    return classifier_detail::followPrompt;
}

QString firstMessageUserPrompt(const QString& query, const QString& selectedBrain)
{
    // The instructions are ours and leave as written, the brain's name in them too, as in every program
    // sentence that names the brain; the question is the user's.
    return programText::ours(QStringLiteral("Active Brain: ") + selectedBrain + QStringLiteral("\n\nUser Query: "))
        + query
        + programText::ours(u"\n\nAnalyze this query and determine if it needs agentic mode. Return JSON only.");
}

// Builds the follow-up prompt from the latest exchanges. The program's own labels go through
// programText::ours, whereas the past turns and the current question are joined on outside it;
// text that comes from the user or the model should stay outside in later changes too.
QString followUpUserPrompt(const QString& query, const std::vector<Exchange>& history, const QString& selectedBrain)
{
    // Only the last three exchanges are sent: with 5 rows first is 2, so rows 2, 3 and 4 go in.
    // The size is compared before subtracting because an unsigned 2 - 3 would wrap to a huge
    // index.
    const std::size_t first = history.size() > 3 ? history.size() - 3 : 0;
    QString turns;
    for (std::size_t i = first; i < history.size(); ++i) {
        const Exchange& row = history[i];
        turns += programText::ours(u"User: ") + breakContextQuestionExtract(row.sendText) + u'\n';
        // An exchange without a response still adds its user line, so the model sees the question
        // that went unanswered.
        if (row.responseText && !row.responseText->isEmpty()) {
            // Thinking text is stripped before the cut. The other way round it would use up the
            // 2500 graphemes, and a cut inside a block would lose the closing tag that the
            // patterns need.
            const QString whole = stripThinkingTags(*row.responseText);
            QString reply = firstGraphemes(whole, 2500);
            // Both sizes count UTF-16 units, not graphemes; a smaller one shows that something was
            // cut, and only then are the dots added.
            if (reply.size() < whole.size()) {
                reply += QStringLiteral("...");
            }
            turns += programText::ours(u"Assistant: ") + reply + u'\n';
        }
        // Puts a blank line between exchanges but not after the last one.
        if (i + 1 < history.size()) {
            turns += u'\n';
        }
    }
    return programText::ours(
               QStringLiteral("Active Brain: ") + selectedBrain + QStringLiteral("\n\nPrevious Conversation:\n"))
        + turns + programText::ours(u"\n\nCurrent User Question: ") + query
        + programText::ours(u"\n\nAnalyze this question and return JSON only.");
}

QString stripThinkingTags(const QString& text)
{
    // Covers <Thinking> and <ThinkingJSON> blocks, also across lines. The match is case-sensitive
    // and lazy, so two blocks are removed one by one and the text between them stays. The
    // lower-case <think> form is handled separately below.
    static const Result<Regex> markers
        = Regex::compile(QStringLiteral("<Thinking(JSON)?>.*?</Thinking(JSON)?>"), RegexOption::DotMatchesAll);
    QString cleaned = text;
    if (markers) {
        cleaned = markers->replace(cleaned, [](const RegexMatch&) { return QString(); });
    }
    const QString close = QStringLiteral("</think>");
    // Everything up to the first </think> goes, even when no opening tag came before it:
    // "plan</think> Yes" becomes "Yes". If nothing follows the tag, the text is left uncut so that
    // the result does not turn out empty.
    if (const qsizetype end = cleaned.indexOf(close); end >= 0) {
        const QString after = cleaned.mid(end + close.size()).trimmed();
        if (!after.isEmpty()) {
            cleaned = after;
        }
    } else if (const qsizetype open = cleaned.indexOf(QStringLiteral("<think>")); open >= 0) {
        // An opening tag that is never closed means the rest is unfinished thinking. "Hi
        // <think>abc" becomes "Hi", and a reply that starts with the tag becomes empty.
        cleaned.truncate(open);
    }
    return cleaned.trimmed();
}

} // namespace UnifiedClassifierPrompts

namespace UnifiedQueryClassifier {

QCoro::Task<UnifiedClassificationResult> classify(QString query, std::vector<Exchange> history, QString selectedBrain,
    std::shared_ptr<BaseAIProvider> provider, bool isOfflineProvider)
{
    // An empty history is what makes a message the first one. This function is no coroutine
    // itself: it moves its arguments into the chosen coroutine, whose by-value parameters keep
    // them alive, and returns that task.
    if (history.empty()) {
        return classifier_detail::firstMessage(
            std::move(query), std::move(selectedBrain), std::move(provider), isOfflineProvider);
    }
    return classifier_detail::followUp(
        std::move(query), std::move(history), std::move(selectedBrain), std::move(provider), isOfflineProvider);
}

QCoro::Task<UnifiedClassificationResult> classifyFirstMessage(
    QString query, QString selectedBrain, std::shared_ptr<BaseAIProvider> provider, bool isOfflineProvider)
{
    return classifier_detail::firstMessage(
        std::move(query), std::move(selectedBrain), std::move(provider), isOfflineProvider);
}

// Takes the follow-up path whatever the history holds. An empty one is allowed and leaves the
// conversation part of the prompt without turns.
QCoro::Task<UnifiedClassificationResult> classifyFollowUp(QString query, std::vector<Exchange> history,
    QString selectedBrain, std::shared_ptr<BaseAIProvider> provider, bool isOfflineProvider)
{
    return classifier_detail::followUp(
        std::move(query), std::move(history), std::move(selectedBrain), std::move(provider), isOfflineProvider);
}

// Goes from strict to loose: the object around the key, then the whole reply as JSON, then a plain
// text search for the flag. No value means that none of the three found a verdict.
std::optional<FirstMessageClassification> parseFirstMessageResponse(const QString& reply)
{
    if (std::optional<QString> object = classifier_detail::objectAround(reply, QStringLiteral("needsAgenticMode"))) {
        if (auto decoded = classifier_detail::decodeFirst(*object)) {
            return decoded;
        }
    }
    if (auto decoded = classifier_detail::decodeFirst(reply)) {
        return decoded;
    }
    // Rescues replies that are not complete JSON, such as one that breaks off after
    // {"needsAgenticMode": true, "reasoning": "bec. The search allows no space or one space after
    // the colon, and true is tested first, so it wins if the text holds both.
    const QString lower = reply.toLower();
    if (lower.contains(u"\"needsagenticmode\": true") || lower.contains(u"\"needsagenticmode\":true")) {
        return FirstMessageClassification { true, QStringLiteral("Inferred from response text") };
    }
    if (lower.contains(u"\"needsagenticmode\": false") || lower.contains(u"\"needsagenticmode\":false")) {
        return FirstMessageClassification { false, QStringLiteral("Inferred from response text") };
    }
    return std::nullopt;
}

std::optional<FollowUpClassification> parseFollowUpResponse(const QString& reply)
{
    if (std::optional<QString> object
        = classifier_detail::objectAround(reply, QStringLiteral("canAnswerFromContext"))) {
        if (auto decoded = classifier_detail::decodeFollowUp(*object)) {
            return decoded;
        }
    }
    // There is no text search for follow-ups: a flag alone would not be enough, as a verdict from
    // context also needs its answer.
    return classifier_detail::decodeFollowUp(reply);
}

bool validateFollowUpClassification(const FollowUpClassification& classification)
{
    if (classification.canAnswerFromContext) {
        if (classifier_detail::isBlank(classification.directAnswer)) {
            print("[UnifiedClassifier] Invalid: canAnswerFromContext=true but no directAnswer");
            return false;
        }
        return true;
    }
    // Only logged, not rejected: canAnswerDirectly() stays false without canAnswerFromContext, so
    // the extra answer does no harm to the verdict.
    if (!classifier_detail::isBlank(classification.directAnswer)) {
        print("[UnifiedClassifier] Warning: canAnswerFromContext=false but directAnswer was provided");
    }
    return true;
}

} // namespace UnifiedQueryClassifier

namespace FollowUpClassifierParser {

// Uses the same two steps as parseFollowUpResponse, but logs the failure here, so a caller need
// not report it again. A returned decision has only been decoded; validateDecision checks that its
// parts agree.
std::optional<FollowUpDecision> parseDecision(const QString& reply)
{
    if (std::optional<QString> object = classifier_detail::objectAround(reply, QStringLiteral("needsMoreTools"))) {
        if (auto decoded = classifier_detail::decodeDecision(*object)) {
            return decoded;
        }
    }
    if (auto decoded = classifier_detail::decodeDecision(reply)) {
        return decoded;
    }
    print("Failed to parse follow-up classifier response");
    return std::nullopt;
}

bool validateDecision(const FollowUpDecision& decision)
{
    if (decision.needsMoreTools) {
        // The decision is const and the extra answer stays in it, so the caller has to go by
        // needsMoreTools and leave finalAnswer alone.
        if (!classifier_detail::isBlank(decision.finalAnswer)) {
            print("Warning: needsMoreTools=true but finalAnswer was provided, will ignore answer");
        }
        return true;
    }
    // Stopping without an answer would leave nothing to show, so a missing or whitespace-only
    // finalAnswer makes the decision invalid.
    if (classifier_detail::isBlank(decision.finalAnswer)) {
        print("Invalid decision: needsMoreTools=false but no finalAnswer provided");
        return false;
    }
    return true;
}

} // namespace FollowUpClassifierParser

} // namespace corvane
