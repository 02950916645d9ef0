/*
 * Reads model replies by trying strict forms first and looser ones after. A tool choice goes
 * through fence stripping, extraction of the object and escaping to the decoder, then through a
 * second clean-up, and last through a scan for labelled lines. Parameters lose their fence and
 * comments, then are checked as a whole or as an object found inside the text. Free text runs
 * through three patterns, a line-by-line reader and at last a guess of the tool from JSON keys.
 * Nothing is remembered between calls, so the order of the attempts inside each method is what
 * decides the result.
 */
#include "agent/ReActResponseParser.h"

#include "foundation/DebugLog.h"
#include "foundation/Regex.h"
#include "text/ModelReplyText.h"

#include <QRegularExpression>
#include <QStringList>

namespace corvane::agent {

namespace {

// jsonFence begins with codeFence, so code that tells them apart must test for jsonFence first;
// the other order would leave the word "json" in front of the object.
const QString jsonFence = QStringLiteral("```json");
const QString codeFence = QStringLiteral("```");

bool isBlank(QChar c)
{
    // A tab is a control character by its Unicode category, so it is named apart; the category
    // test also takes in the no-break space.
    return c == u' ' || c == u'\t' || c.category() == QChar::Separator_Space;
}

/// Horizontal white space only; line breaks stay.
QString trimBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text[start])) {
        ++start;
    }
    while (end > start && isBlank(text[end - 1])) {
        --end;
    }
    return text.mid(start, end - start);
}

QStringList splitAtLineBreaks(const QString& text)
{
    // A "\r\n" pair splits twice and leaves an empty piece in between; both callers pass over
    // empty lines.
    static const QRegularExpression breaks(QStringLiteral("[\\n\\r\\x{0B}\\x{0C}\\x{85}\\x{2028}\\x{2029}]"));
    return text.split(breaks);
}

std::optional<Json> decodeObject(const QString& text)
{
    auto json = parseJson(text);
    // Arrays and bare values such as 42 are valid JSON but have no members to look up.
    if (!json.ok() || !json->is_object()) {
        return std::nullopt;
    }
    return std::move(*json);
}

bool isValidJson(const QString& text)
{
    return parseJson(text).ok();
}

// Writes *error only when it returns nothing, whether the text was not JSON or did not fit the
// record; after a success *error keeps its old content.
std::optional<ToolSelectionResponse> decodeSelection(const QString& text, AppError* error)
{
    auto json = parseJson(text);
    if (!json.ok()) {
        *error = json.error();
        return std::nullopt;
    }
    auto selection = ToolSelectionResponse::decode(*json);
    if (!selection.ok()) {
        *error = selection.error();
        return std::nullopt;
    }
    // *selection names a value inside the result, so without std::move it would be copied.
    return std::move(*selection);
}

// A missing key and a value of another type both give an absent result, so callers need only one
// fallback for the two.
std::optional<QString> textMember(const Json& object, const char* key)
{
    auto found = object.find(key);
    if (found == object.end() || !found->is_string()) {
        return std::nullopt;
    }
    return fromStd(found->get<std::string>());
}

} // namespace

QString ReActResponseParser::patternText(ParsingPattern pattern)
{
    switch (pattern) {
    case ParsingPattern::Standard:
        // The first two groups are lazy and stop at the next label; the last is greedy and, as the
        // dot matches line breaks too, takes the rest of the reply.
        return QStringLiteral(R"(Thought:\s*(.+?)\s*Action:\s*(.+?)\s*Input:\s*(.+))");
    case ParsingPattern::Multiline:
        // Action and Input must each start a line here, and the input ends at the first line break
        // after it: "Input: 5" followed by a line "Done" gives "5".
        return QStringLiteral(R"(Thought:\s*(.+?)\s*\nAction:\s*(.+?)\s*\nInput:\s*(.+?)(?:\n|$))");
    case ParsingPattern::Flexible:
        // Takes any letter case, "tool" for "action" and white space in place of the colon:
        // "thought look up tool search input cats" splits into "look up", "search" and "cats".
        return QStringLiteral(
            R"((?i)thought[:\s]+(.+?)\s*(?:action|tool)[:\s]+(.+?)\s*(?:input|action\s+input)[:\s]+(.+))");
    }
    return {};
}

// The inverse of patternText by exact comparison. A changed pattern needs no edit here, but a new
// enum value has to be added to the list.
std::optional<ReActResponseParser::ParsingPattern> ReActResponseParser::patternFromText(const QString& text)
{
    for (auto pattern : { ParsingPattern::Standard, ParsingPattern::Multiline, ParsingPattern::Flexible }) {
        if (patternText(pattern) == text) {
            return pattern;
        }
    }
    return std::nullopt;
}

std::optional<ToolSelectionResponse> ReActResponseParser::parseToolSelection(const QString& reply) const
{
    const QString stripped = stripMarkdownFences(reply.trimmed());
    AppError error;
    if (auto selection = decodeSelection(extractFirstJSON(stripped), &error)) {
        return selection;
    }
    print(QStringLiteral("Failed to parse tool selection JSON: ") + error.message());
    // The second try starts from the whole reply again, not from stripped, so nothing cut away for
    // the first try is missing here.
    if (auto selection = decodeSelection(extractFirstJSON(cleanupJSONResult(reply)), &error)) {
        return selection;
    }
    return parseToolSelectionFallback(stripped);
}

std::optional<ToolSelectionResponse> ReActResponseParser::parseToolSelectionFallback(const QString& text)
{
    // Tested before the labels, so a reply with Thought and Tool lines that also mentions "final
    // answer", in any letter case, still gives the final record with the tool "none".
    if (text.toLower().contains(QStringLiteral("final answer"))) {
        return ToolSelectionResponse { QStringLiteral("Ready to provide final answer"), QStringLiteral("none"), true };
    }
    std::optional<QString> thought;
    std::optional<QString> tool;
    for (const QString& rawLine : splitAtLineBreaks(text)) {
        const QString line = trimBlanks(rawLine);
        const QString lower = line.toLower();
        if (lower.startsWith(QStringLiteral("thought:"))) {
            // The 8 here and the 5 and 7 below are the lengths of the labels with their colons. A
            // repeated label overwrites the earlier text, so the last one counts.
            thought = trimBlanks(line.mid(8));
        } else if (lower.startsWith(QStringLiteral("tool:"))) {
            tool = trimBlanks(line.mid(5));
        } else if (lower.startsWith(QStringLiteral("action:"))) {
            tool = trimBlanks(line.mid(7));
        }
    }
    if (thought && tool) {
        return ToolSelectionResponse { *thought, *tool, false };
    }
    return std::nullopt;
}

// Expects trimmed text, since fences are looked for only at the very start and end. Each end is
// handled on its own, so a reply cut off before its closing fence still loses the opening one.
QString ReActResponseParser::stripMarkdownFences(const QString& text)
{
    QString result = text;
    if (result.startsWith(jsonFence)) {
        result = result.mid(jsonFence.size()).trimmed();
    } else if (result.startsWith(codeFence)) {
        result = result.mid(codeFence.size()).trimmed();
    }
    if (result.endsWith(codeFence)) {
        result = result.chopped(codeFence.size()).trimmed();
    }
    return result;
}

QString ReActResponseParser::extractFirstJSON(const QString& text)
{
    // With no brace there is no object to find; the text goes back unchanged and the caller's
    // decoding decides.
    if (!text.contains(u'{')) {
        return text;
    }
    // A model often writes a remark after the object, with braces of its own: the object ends
    // where it closes. One that never closes is repaired whole.
    return sanitizeJSONString(jsonInReply(text, JsonShape::object, JsonEnd::firstValue).value_or(text));
}

// Escapes raw line breaks and tabs, which JSON forbids inside strings. Only strings right after a
// colon are touched, so line breaks between members stay as layout.
QString ReActResponseParser::sanitizeJSONString(const QString& text)
{
    static const auto pattern = Regex::compile(QStringLiteral(R"(:\s*"([^"]*))"));
    if (!pattern.ok()) {
        print(QStringLiteral("Regex error in sanitizeJSONString: ") + pattern.error().message());
        return text;
    }
    QString result = text;
    qsizetype shift = 0;
    for (const RegexMatch& match : pattern->findAll(text)) {
        const QString value = match.captured(1);
        if (!value.contains(u'\n') && !value.contains(u'\r') && !value.contains(u'\t')) {
            continue;
        }
        QString escaped = value;
        escaped.replace(u'\n', QStringLiteral("\\n"))
            .replace(u'\r', QStringLiteral("\\r"))
            .replace(u'\t', QStringLiteral("\\t"));
        // Matches hold positions in text, while result grows with each escape; shift carries the
        // growth so far. In {"a":"x_y","b":"p_q"}, with raw line breaks for the underscores, the
        // first value grows from 3 to 4 characters, so the second, found at 16, is replaced at 17.
        result.replace(match.start(1) + shift, value.size(), escaped);
        shift += escaped.size() - value.size();
    }
    return result;
}

ParameterGenerationResponse ReActResponseParser::parseParameters(const QString& reply) const
{
    const QString cleaned = cleanModelResponse(reply).trimmed();
    // The braces at both ends rule out arrays and bare values, which isValidJson alone would
    // accept.
    if (cleaned.startsWith(u'{') && cleaned.endsWith(u'}') && isValidJson(cleaned)) {
        return { cleaned };
    }
    // Prose around the object leads here. The candidate is parsed as well, so that whatever is
    // returned is valid JSON.
    if (const std::optional<QString> candidate = jsonInReply(cleaned, JsonShape::object);
        candidate && isValidJson(*candidate)) {
        return { *candidate };
    }
    // The reply's length, not its text: it may quote the user's own words.
    print(QStringLiteral("⚠️ [parseParameters] Failed to parse JSON from response of length ")
        + QString::number(cleaned.size()));
    return { QStringLiteral("{}") };
}

// Takes the inside of the first closed JSON block, else of the first closed plain block, else the
// whole reply, and then drops // comments, which JSON does not allow.
QString ReActResponseParser::cleanModelResponse(const QString& reply)
{
    QString content = reply;
    const qsizetype jsonStart = reply.indexOf(jsonFence);
    // Without a closing fence the block cannot be cut out; parseParameters can still look for the
    // object in the text that is kept.
    const qsizetype jsonEnd = jsonStart >= 0 ? reply.indexOf(codeFence, jsonStart + jsonFence.size()) : -1;
    if (jsonStart >= 0 && jsonEnd >= 0) {
        content = reply.mid(jsonStart + jsonFence.size(), jsonEnd - jsonStart - jsonFence.size());
    } else {
        const qsizetype start = reply.indexOf(codeFence);
        const qsizetype end = start >= 0 ? reply.indexOf(codeFence, start + codeFence.size()) : -1;
        if (start >= 0 && end >= 0) {
            content = reply.mid(start + codeFence.size(), end - start - codeFence.size());
        }
    }
    QStringList lines = content.split(u'\n');
    for (QString& line : lines) {
        if (trimBlanks(line).startsWith(QStringLiteral("//"))) {
            // The line is emptied, not removed; a blank line between JSON members means nothing.
            line.clear();
            continue;
        }
        const qsizetype comment = line.indexOf(QStringLiteral("//"));
        if (comment < 0) {
            continue;
        }
        // An odd count of quotes before "//" puts it inside a value (a web address): keep it.
        if (line.left(comment).count(u'"') % 2 == 0) {
            // In "n": 5, // five there are two quotes before the slashes, so the line is cut to
            // "n": 5, whereas "url": "https: has three and the line stays whole.
            line = trimBlanks(line.left(comment));
        }
    }
    return lines.join(u'\n');
}

std::optional<ReActTextReply> ReActResponseParser::parse(const QString& reply) const
{
    const QString text = reply.trimmed();
    for (auto pattern : { ParsingPattern::Standard, ParsingPattern::Multiline, ParsingPattern::Flexible }) {
        if (auto result = parseWithPattern(text, pattern)) {
            return result;
        }
    }
    // Runs after the patterns because it joins the lines of a section with spaces, while the
    // Standard pattern keeps the line breaks of an input.
    if (auto result = parseManually(text)) {
        return result;
    }
    return parseJSONOnlyResponse(text);
}

std::optional<ReActTextReply> ReActResponseParser::parseWithPattern(const QString& text, ParsingPattern pattern)
{
    // Without DotMatchesAll a thought of several lines would not match, and an input would end at
    // its first line.
    auto regex = Regex::compile(patternText(pattern), RegexOption::DotMatchesAll);
    if (!regex.ok()) {
        print(QStringLiteral("Regex error: ") + regex.error().message());
        return std::nullopt;
    }
    auto match = regex->search(text);
    if (!match || match->groupCount() < 3 || !match->hasCaptured(1) || !match->hasCaptured(2)
        || !match->hasCaptured(3)) {
        return std::nullopt;
    }
    return ReActTextReply { match->captured(1).trimmed(), match->captured(2).trimmed(), match->captured(3).trimmed() };
}

// Accepts the labels in any order and an empty input, where the patterns need a fixed order and
// some text. A reply that ends in a bare "Input:" gives an input that is empty but present.
std::optional<ReActTextReply> ReActResponseParser::parseManually(const QString& text)
{
    std::optional<QString> thought;
    std::optional<QString> action;
    std::optional<QString> input;
    QString section;
    QStringList content;
    // Stores the collected lines under the open section's label; a label met twice replaces the
    // earlier text. Before the first label there is no section and nothing to store.
    const auto close = [&] {
        if (section.isEmpty()) {
            return;
        }
        const QString joined = content.join(u' ');
        if (section == u"thought") {
            thought = joined;
        } else if (section == u"action") {
            action = joined;
        } else if (section == u"input") {
            input = joined;
        }
    };
    const auto open = [&](const QString& name, const QString& first) {
        // The previous section must be stored before section and content are overwritten.
        close();
        section = name;
        content = QStringList { first };
    };
    for (const QString& rawLine : splitAtLineBreaks(text)) {
        const QString line = trimBlanks(rawLine);
        const QString lower = line.toLower();
        if (lower.startsWith(QStringLiteral("thought:"))) {
            open(QStringLiteral("thought"), trimBlanks(line.mid(8)));
        } else if (lower.startsWith(QStringLiteral("action:"))) {
            open(QStringLiteral("action"), trimBlanks(line.mid(7)));
        } else if (lower.startsWith(QStringLiteral("tool:"))) {
            open(QStringLiteral("action"), trimBlanks(line.mid(5)));
        } else if (lower.startsWith(QStringLiteral("input:"))) {
            open(QStringLiteral("input"), trimBlanks(line.mid(6)));
        } else if (lower.startsWith(QStringLiteral("action input:"))) {
            open(QStringLiteral("input"), trimBlanks(line.mid(13)));
        } else if (!line.isEmpty() && !section.isEmpty()) {
            // A line without a label continues the open section: "Thought: a" followed by "b"
            // gives "a b". Text before the first label is dropped.
            content.append(line);
        }
    }
    // The last section has no label after it that would close it, so without this call its text
    // would be lost.
    close();
    if (thought && action && input) {
        return ReActTextReply { *thought, *action, *input };
    }
    return std::nullopt;
}

// The object itself becomes the input, in the model's own spelling, and a thought is made up from
// its members, so that the record has all three parts.
std::optional<ReActTextReply> ReActResponseParser::parseJSONOnlyResponse(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.startsWith(u'{') || !trimmed.endsWith(u'}')) {
        return std::nullopt;
    }
    auto object = decodeObject(trimmed);
    if (!object) {
        return std::nullopt;
    }
    auto tool = inferToolFromJSON(*object);
    if (!tool) {
        return std::nullopt;
    }
    print(QStringLiteral("ReActResponseParser: Detected JSON-only response, inferred tool: ") + *tool);
    return ReActTextReply { generateThoughtForTool(*tool, *object), *tool, trimmed };
}

// The order of the tests decides, from key combinations to single keys: "query" with "maxContexts"
// and "url" is BrainSearch, "query" with "url" is WebSearch, and "query" without such companions
// is judged last, by its words.
std::optional<QString> ReActResponseParser::inferToolFromJSON(const Json& object)
{
    const auto has = [&](const char* key) {
        return object.contains(key);
    };
    if (has("query") && (has("brainName") || has("maxContexts") || has("similarityThreshold") || has("filterFiles"))) {
        return QStringLiteral("BrainSearch");
    }
    if (has("filePaths") && (has("brainName") || has("maxContexts"))) {
        return QStringLiteral("BrainFileReader");
    }
    if (has("query") && (has("url") || has("searchEngine"))) {
        return QStringLiteral("WebSearch");
    }
    if (has("filePath")) {
        return QStringLiteral("FileReader");
    }
    if (has("path")) {
        return QStringLiteral("DirectoryList");
    }
    if (has("expression")) {
        return QStringLiteral("Calculator");
    }
    if (has("query")) {
        // A query that is not a string counts as empty and ends as BrainSearch; "What day is
        // today?" contains "today" and gives DateTime.
        const QString query = textMember(object, "query").value_or(QString()).toLower();
        for (const char* word : { "time", "date", "today", "now" }) {
            if (query.contains(QLatin1String(word))) {
                return QStringLiteral("DateTime");
            }
        }
        return QStringLiteral("BrainSearch");
    }
    return std::nullopt;
}

// Quotes a member only when it has the expected type and otherwise uses a general sentence, so the
// thought is never empty, not even for a tool without a branch here.
QString ReActResponseParser::generateThoughtForTool(const QString& tool, const Json& object)
{
    const auto text = [&](const char* key) {
        return textMember(object, key);
    };
    if (tool == u"BrainSearch") {
        if (auto query = text("query")) {
            return QStringLiteral("I need to search the brain for information about: ") + *query;
        }
        return QStringLiteral("I need to search the brain for relevant information.");
    }
    if (tool == u"BrainFileReader") {
        auto paths = object.find("filePaths");
        // All items are checked before get<std::string>() reads them; one number among the paths
        // leads to the general sentence. An empty list passes and names no file.
        if (paths != object.end() && paths->is_array()
            && std::all_of(paths->begin(), paths->end(), [](const Json& item) { return item.is_string(); })) {
            QStringList list;
            for (const Json& item : *paths) {
                list.append(fromStd(item.get<std::string>()));
            }
            return QStringLiteral("I need to read specific files: ") + list.join(QStringLiteral(", "));
        }
        return QStringLiteral("I need to read specific files from the brain.");
    }
    if (tool == u"WebSearch") {
        if (auto query = text("query")) {
            return QStringLiteral("I need to search the web for: ") + *query;
        }
        return QStringLiteral("I need to search the web for information.");
    }
    if (tool == u"FileReader") {
        if (auto path = text("filePath")) {
            return QStringLiteral("I need to read the file: ") + *path;
        }
        return QStringLiteral("I need to read a file.");
    }
    if (tool == u"DirectoryList") {
        if (auto path = text("path")) {
            return QStringLiteral("I need to list the contents of directory: ") + *path;
        }
        return QStringLiteral("I need to list directory contents.");
    }
    if (tool == u"Calculator") {
        if (auto expression = text("expression")) {
            return QStringLiteral("I need to calculate: ") + *expression;
        }
        return QStringLiteral("I need to perform a calculation.");
    }
    if (tool == u"DateTime") {
        return QStringLiteral("I need to get the current date and time information.");
    }
    return QStringLiteral("I need to use the ") + tool + QStringLiteral(" tool to get more information.");
}

std::optional<Json> ReActResponseParser::parseJSON(const QString& text) const
{
    auto json = parseJson(text);
    if (json.ok()) {
        if (json->is_object()) {
            return std::move(*json);
        }
        // Valid JSON of another kind, such as 42 or a list, is not taken for a query.
        return std::nullopt;
    }
    const QString trimmed = text.trimmed();
    // Braces at both ends point to a broken object, which is refused instead of being passed on as
    // a query.
    if (trimmed.startsWith(u'{') && trimmed.endsWith(u'}')) {
        return std::nullopt;
    }
    Json query = Json::object();
    // The text goes in untrimmed: "weather in Rome" becomes {"query":"weather in Rome"}.
    query["query"] = toStd(text);
    return query;
}

} // namespace corvane::agent
