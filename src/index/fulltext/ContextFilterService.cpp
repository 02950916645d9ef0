/*
 * Asks the chat model which retrieval candidates look relevant, judging by context lines or file
 * names alone, and drops the others. filterByContext is the way in: it hands the input back for
 * local models, a missing completer or a list already within the target, then picks one of two
 * routes by list size. Up to 50 candidates are judged one by one; longer lists go to
 * filterBySource, which judges file names and keeps or drops whole groups. Both routes send a
 * numbered prompt and turn the 1-based answer into 0-based positions. A failed request or an
 * unreadable answer keeps all candidates.
 */
#include "index/fulltext/ContextFilterService.h"

#include "foundation/DebugLog.h"
#include "foundation/JsonInReply.h"
#include "redaction/ProgramText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <cmath>
#include <set>

namespace corvane {

namespace contextfilter_detail {

// Cuts a path down to the part after its last slash, ignoring trailing slashes: "/docs/tax/" gives
// "tax". A path without a slash comes back whole, and an empty one stays empty.
QString lastPathComponent(const QString& path)
{
    QString trimmed = path;
    // Stops at one character, so a path made of slashes alone ends as "/" and not as an empty
    // name.
    while (trimmed.size() > 1 && trimmed.endsWith(u'/')) {
        trimmed.chop(1);
    }
    const qsizetype slash = trimmed.lastIndexOf(u'/');
    // The size test covers that lone "/": its slash is at 0, so taking the rest from 1 would give
    // an empty name.
    return slash < 0 || trimmed.size() == 1 ? trimmed : trimmed.mid(slash + 1);
}

// Brings its own line break, so a brain without a description adds no extra line to the prompt.
QString descriptionLine(const std::optional<QString>& brainDescription)
{
    return brainDescription ? QStringLiteral("Domain context: ") + *brainDescription + u'\n' : QString();
}

// Counts from 1, which is why parseIndicesFromResponse subtracts 1 from every number it accepts.
QString numberedLines(const QStringList& items)
{
    QStringList lines;
    for (qsizetype i = 0; i < items.size(); ++i) {
        lines.append(QString::number(i + 1) + QStringLiteral(". ") + items.at(i));
    }
    return lines.join(u'\n');
}

/// The words of one form of the filter's prompt, all the program's own; `count` is a number the
/// program wrote between the rules' two parts (empty: none).
struct FilterWording
{
    QString intro;
    QString listName;
    // Has to end in a line break when `count` is empty, because filterPrompt puts one more "- "
    // rule directly behind it.
    QString rules;
    QString count;
    // Used only together with a non-empty `count`; it is then the part that has to end in the line
    // break.
    QString rulesAfterCount;
};

/// The shape both forms of the prompt share: the program's words around the user's query, the
/// brain's description and the numbered list, the list's size stated twice.
QString filterPrompt(const QString& query, const std::optional<QString>& brainDescription, const QStringList& items,
    const FilterWording& wording)
{
    // Size of the list, unlike wording.count, which holds the wanted number of results. It tells
    // the model the same upper bound that parseIndicesFromResponse applies to the answer.
    const QString count = QString::number(items.size());
    // The fixed wording goes through programText::ours, while the query and the list items are
    // joined outside it. Keep new wording and user data in separate pieces in the same way.
    QString prompt = programText::ours(wording.intro + QStringLiteral("\n\nQuery: ")) + query + u'\n'
        + descriptionLine(brainDescription)
        + programText::ours(QStringLiteral("\n") + wording.listName + QStringLiteral(" (numbered 1 to ")) + count
        + programText::ours(QStringLiteral("):\n")) + numberedLines(items)
        + programText::ours(QStringLiteral("\n\n") + wording.rules);
    if (!wording.count.isEmpty()) {
        prompt += wording.count + programText::ours(wording.rulesAfterCount);
    }
    return prompt + programText::ours(QStringLiteral("- Use the exact numbers shown in the list (1 to ")) + count
        + programText::ours(QStringLiteral(")\n\nResponse (JSON array only):"));
}

// The "keep everything" answer: 3 gives 0, 1, 2, and 0 gives an empty list.
QList<qint64> allPositions(qint64 count)
{
    QList<qint64> positions;
    for (qint64 i = 0; i < count; ++i) {
        positions.append(i);
    }
    return positions;
}

// Makes text for the log only. The callers catch std::exception, so the cast is what gets back to
// the error inside an AppException; other exceptions have just their what() text.
QString describeFailure(const std::exception& error)
{
    if (const auto* app = dynamic_cast<const AppException*>(&error)) {
        return app->error().domain() == u"timeout" ? QStringLiteral("timeout") : app->error().describe();
    }
    return QString::fromUtf8(error.what());
}

} // namespace contextfilter_detail

using namespace contextfilter_detail;

// A null completer is accepted; filterByContext checks for it before a request is built.
ContextFilterService::ContextFilterService(std::shared_ptr<ChatCompleter> completer, std::chrono::milliseconds timeout)
    : m_completer(std::move(completer))
    , m_timeout(timeout)
{ }

QString ContextFilterService::contextLine(const Document& document)
{
    const QString context = document.contextText();
    return context.isEmpty() ? sourceName(document) : context;
}

// Folders are lost here, so "a/notes.md" and "b/notes.md" share the name "notes.md" and
// filterBySource treats them as one source.
QString ContextFilterService::sourceName(const Document& document)
{
    return lastPathComponent(document.source());
}

// The rules break off after "approximately " so that filterPrompt can put the target there. The
// target is a hint to the model, not a limit: filterByContext accepts longer answers.
QString ContextFilterService::buildPrompt(const QString& query, const QStringList& contexts,
    const std::optional<QString>& brainDescription, qint64 targetCount)
{
    return filterPrompt(query, brainDescription, contexts,
        { QStringLiteral("You are a document relevance filter. Given a search query and a list of document contexts "
                         "(file paths and section hierarchies), identify which documents are LIKELY RELEVANT to "
                         "answering the query."),
            QStringLiteral("Document Contexts"),
            QStringLiteral(
                "Return ONLY the document numbers (1-indexed, matching the numbers shown above) that appear relevant "
                "to the query.\nFormat: [1, 3, 5, 7] (JSON array of 1-indexed document numbers)\n\nRules:\n- Include "
                "documents where the context (file name, folder, section heading) suggests the content MIGHT answer "
                "the query\n- Exclude documents where the context clearly indicates an unrelated topic\n- When "
                "uncertain, INCLUDE the document (err on the side of recall)\n- Aim to keep approximately "),
            QString::number(targetCount),
            QStringLiteral(" most relevant documents, but include more if many seem relevant\n") });
}

// Has no target number, so both count fields stay empty and the rules run straight into the
// closing rule about the list's range.
QString ContextFilterService::buildSourcePrompt(
    const QString& query, const QStringList& sources, const std::optional<QString>& brainDescription)
{
    return filterPrompt(query, brainDescription, sources,
        { QStringLiteral("You are a document relevance filter. Given a search query and a list of source files, "
                         "identify which sources are LIKELY to contain relevant information."),
            QStringLiteral("Source Files"),
            QStringLiteral(
                "Return ONLY the source numbers (1-indexed, matching the numbers shown above) that are likely "
                "relevant to the query.\nFormat: [1, 3, 5] (JSON array of 1-indexed source numbers)\n\nRules:\n- "
                "Include sources whose filename suggests the content MIGHT answer the query\n- Exclude sources that "
                "are clearly unrelated (e.g., contacts, images for a document query)\n- When uncertain, INCLUDE the "
                "source (err on the side of recall)\n"),
            QString(), QString() });
}

// Sorts out the model's answer for a list of `documentCount` entries. With 5 entries, [3, 1, 3,
// 99] gives 0 and 2: the repeat collapses and 99 is ignored. One fraction or string, as in [1,
// 2.5], discards the whole answer and gives all five positions.
QList<qint64> ContextFilterService::parseIndicesFromResponse(const QString& response, qint64 documentCount)
{
    const std::optional<QString> array = jsonInReply(response, JsonShape::array);
    if (!array) {
        print("⚠️ [ContextFilter] No JSON array found in response, keeping all");
        return allPositions(documentCount);
    }
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(array->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !json.isArray()) {
        print("⚠️ [ContextFilter] Failed to parse JSON array, keeping all");
        return allPositions(documentCount);
    }
    // An ordered set removes repeats and sorts in one go, so the order in which the model lists
    // its numbers has no effect on the result.
    std::set<qint64> kept;
    for (const QJsonValue& value : json.array()) {
        // Integers only: 2.5, "2" and numbers beyond 64 bits make the whole answer unreadable.
        const double number = value.isDouble() ? value.toDouble() : 0.5;
        // The size limit lies just under the 64-bit maximum, so the cast and the subtraction below
        // cannot overflow.
        if (!value.isDouble() || number != std::floor(number) || std::abs(number) > 9.2e18) {
            print("⚠️ [ContextFilter] Failed to parse JSON array, keeping all");
            return allPositions(documentCount);
        }
        // A 0 from the model becomes -1 and is dropped by the range check, as is a number past the
        // end of the list.
        const qint64 position = qint64(number) - 1;
        if (position >= 0 && position < documentCount) {
            kept.insert(position);
        }
    }
    // Reached by an empty array too, so a model that answers [] to say "none" keeps everything.
    if (kept.empty()) {
        print("⚠️ [ContextFilter] No valid indices parsed, keeping all");
        return allPositions(documentCount);
    }
    return QList<qint64>(kept.begin(), kept.end());
}

// Sends one prompt and reads the answer. Transport errors and time-outs pass through as
// exceptions, which both callers catch; an unreadable answer does not throw but comes back as all
// positions. `documentCount` must be the length of the list in the prompt, since callers index
// with the result.
QCoro::Task<QList<qint64>> ContextFilterService::callLLMForRelevantIndices(
    QString prompt, ModelPreference model, qint64 documentCount, Redaction redaction)
{
    CompletionRequest request;
    request.model = std::move(model);
    request.systemPrompt = QStringLiteral("You are a helpful assistant.");
    request.temperature = 0.5;
    request.prompt = std::move(prompt);
    request.redactionBrainId = std::move(redaction.brainName);
    request.redactionContextId = std::move(redaction.conversation);
    auto completing = completeWithin(m_completer, std::move(request), m_timeout);
    const QString answer = co_await completing;
    co_return parseIndicesFromResponse(answer, documentCount);
}

// Takes its arguments by value because the coroutine still uses them after it has been suspended,
// when references to a caller's objects could be dangling.
QCoro::Task<DocumentList> ContextFilterService::filterByContext(QString query, DocumentList documents,
    ModelPreference model, std::optional<QString> brainDescription, qint64 targetCount,
    std::optional<QString> brainName, std::optional<QString> conversation)
{
    Redaction redaction { std::move(brainName), std::move(conversation) };
    const qint64 n = documents.size();
    if (modelPreference::isLocalModel(model)) {
        print("🔍 [ContextFilter] Skipping - offline model detected");
        co_return documents;
    }
    if (!m_completer) {
        print("🔍 [ContextFilter] Skipping - no model available");
        co_return documents;
    }
    // Checked before any prompt is built, so a list that already fits costs no model request. With
    // a target of 20, 20 candidates return here and 21 go on.
    if (n <= targetCount) {
        print(QStringLiteral("🔍 [ContextFilter] Skipping - document count (") + QString::number(n)
            + QStringLiteral(") <= target (") + QString::number(targetCount) + u')');
        co_return documents;
    }
    print(QStringLiteral("🔍 [ContextFilter] Starting filter: ") + QString::number(n));
    QStringList contexts;
    for (const Document& document : std::as_const(documents)) {
        contexts.append(contextLine(document));
    }
    // Strictly greater: 50 candidates are still judged singly, 51 go by source.
    if (contexts.size() > sourceFilterThreshold) {
        print(QStringLiteral("🔍 [ContextFilter] ") + QString::number(contexts.size())
            + QStringLiteral(" contexts > 50, using source-level filter"));
        // The candidates are moved away here, so this branch has to return the other method's
        // result; `documents` can no longer serve as the fallback.
        auto filtering = filterBySource(std::move(query), std::move(documents), std::move(model),
            std::move(brainDescription), std::move(redaction));
        co_return co_await filtering;
    }
    print(QStringLiteral("🔍 [ContextFilter] ") + QString::number(contexts.size())
        + QStringLiteral(" contexts <= 50, using context-level filter"));

    QList<qint64> selected;
    try {
        // The prompt takes one line per candidate in input order, so position i in the answer is
        // documents.at(i). The redaction keys go along with the request.
        auto asking = callLLMForRelevantIndices(
            buildPrompt(query, contexts, brainDescription, targetCount), model, contexts.size(), redaction);
        selected = co_await asking;
    } catch (const std::exception& error) {
        print(QStringLiteral("⚠️ [ContextFilter] LLM call failed: ") + describeFailure(error)
            + QStringLiteral(", returning original candidates"));
        co_return documents;
    }
    print("🔍 [ContextFilter] LLM selected indices: ", selected);

    const QSet<qint64> chosen(selected.begin(), selected.end());
    DocumentList kept;
    // Walking the input, not the selection, keeps the candidates in the order in which retrieval
    // ranked them.
    for (qint64 i = 0; i < n; ++i) {
        const Document& document = documents.at(i);
        // Candidates shown by file name only were not judged on their own merits: they stay.
        if (chosen.contains(i) || document.contextText().isEmpty()) {
            kept.append(document);
        }
    }
    print(QStringLiteral("🔍 [ContextFilter] Result: ") + QString::number(kept.size())
        + QStringLiteral(" docs (removed ") + QString::number(n - kept.size()) + u')');
    // Integer division: a target of 15 gives 7, so 6 survivors bring the full list back and 7 are
    // accepted. With a target of 1 the limit is 0 and this never applies.
    if (kept.size() < targetCount / 2) {
        print("⚠️ [ContextFilter] Filtered too aggressively, returning original candidates");
        co_return documents;
    }
    co_return kept;
}

// Judges file names and keeps all candidates of a chosen source. The result is grouped: candidates
// from a, b, a come out as a, a, b when both sources are chosen. No target is passed in, so the
// result's size depends only on which sources are picked.
QCoro::Task<DocumentList> ContextFilterService::filterBySource(QString query, DocumentList documents,
    ModelPreference model, std::optional<QString> brainDescription, Redaction redaction)
{
    // Sources in order of first appearance, so the same candidates always give the same prompt
    // and the same result order.
    QStringList names;
    // The hash has no dependable order of its own; `names` supplies the order for the prompt and
    // for the result.
    QHash<QString, DocumentList> groups;
    for (const Document& document : std::as_const(documents)) {
        const QString name = sourceName(document);
        if (!groups.contains(name)) {
            names.append(name);
        }
        groups[name].append(document);
    }
    print(QStringLiteral("🔍 [ContextFilter] Found ") + QString::number(names.size())
        + QStringLiteral(" unique sources from ") + QString::number(documents.size()) + QStringLiteral(" documents"));
    // With a single source the model could only keep everything or nothing, so the request is
    // saved.
    if (names.size() < 2) {
        print("🔍 [ContextFilter] Only 1 source, skipping source filter");
        co_return documents;
    }
    QList<qint64> selected;
    try {
        // The list length passed here is the number of names, not of candidates, because the
        // answer's numbers refer to names.
        auto asking = callLLMForRelevantIndices(
            buildSourcePrompt(query, names, brainDescription), model, names.size(), std::move(redaction));
        selected = co_await asking;
    } catch (const std::exception& error) {
        print(QStringLiteral("⚠️ [ContextFilter] Source filter failed: ") + describeFailure(error)
            + QStringLiteral(", returning original documents"));
        co_return documents;
    }
    DocumentList result;
    // Positions are already checked against names.size(), so at() stays in range; being sorted,
    // they bring the groups back in order of first appearance.
    for (qint64 index : std::as_const(selected)) {
        result.append(groups.value(names.at(index)));
    }
    print(QStringLiteral("🔍 [ContextFilter] Source filter: ") + QString::number(names.size()) + u' '
        + QString::number(selected.size()) + u' ' + QString::number(result.size()));
    if (result.isEmpty()) {
        print("⚠️ [ContextFilter] No sources selected, returning original documents");
        co_return documents;
    }
    co_return result;
}

} // namespace corvane
