/*
 * Builds the tool definitions sent for native tool calling and keeps them in a process-wide map
 * keyed by tool name. A conversion first looks in that map. On a miss it takes the tool's ready
 * schema or reads the quoted name and description pairs out of the tool's input text, inferring
 * each field's type from its wording. When the text yields no field, a built-in schema chosen by
 * tool name is used instead. One mutex guards the map, and building happens outside it, so parsing
 * one tool does not hold up other threads.
 */
#include "ai/tools/ToolSchemas.h"

#include "foundation/Regex.h"

#include <mutex>

namespace corvane::JSONSchemaConverter {

namespace {

// Must be held for every use of cache(); convert and clearCache both take it, while the parsing
// functions never touch the map and need no lock.
std::mutex cacheMutex;
std::map<QString, ToolDefinition>& cache()
{
    // Created on first use, so a conversion that runs during static initialisation of another
    // source still finds a constructed map.
    static std::map<QString, ToolDefinition> definitions;
    return definitions;
}

// The match is case-sensitive and the word lists are lower case, so callers pass text that is
// already lowered.
bool containsAny(const QString& text, std::initializer_list<const char*> words)
{
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return text.contains(QLatin1String(w)); });
}

/// Whether one of `words` stands in `text` as a word of its own: "numbers" in "an expression using
/// numbers" or "account" names no count.
bool containsAnyWord(const QString& text, std::initializer_list<const char*> words)
{
    const auto isWordCharacter = [](QChar c) {
        return c.isLetterOrNumber() || c == u'_';
    };
    for (const char* word : words) {
        const QLatin1String needle(word);
        // The search resumes one character further after a failed hit, so "account count" is still
        // accepted: the hit inside "account" has a letter before it, the second one stands alone.
        for (qsizetype at = text.indexOf(needle); at >= 0; at = text.indexOf(needle, at + 1)) {
            const qsizetype end = at + needle.size();
            // The neighbour test matters only when the needle itself begins with a word character.
            // Both ends of the text count as boundaries.
            const bool startsWord = at == 0 || !isWordCharacter(text.at(at - 1)) || !isWordCharacter(needle.front());
            const bool endsWord = end == text.size() || !isWordCharacter(text.at(end));
            if (startsWord && endsWord) {
                return true;
            }
        }
    }
    return false;
}

/// The type a description states in a parenthesis, "(string, default: '1024x1024')" or "(array of
/// strings, MAXIMUM 3 files)": the tools write it for the model, and it outranks the word tests,
/// which would read the limit or the default's digits as a number.
std::optional<QString> statedType(const QString& lower)
{
    // "number" maps to integer as well, so a type inferred from text is one of string, array,
    // boolean or integer.
    static const std::pair<QLatin1String, QLatin1String> stated[] = {
        { QLatin1String("string"), QLatin1String("string") },
        { QLatin1String("array"), QLatin1String("array") },
        { QLatin1String("boolean"), QLatin1String("boolean") },
        { QLatin1String("integer"), QLatin1String("integer") },
        { QLatin1String("int"), QLatin1String("integer") },
        { QLatin1String("number"), QLatin1String("integer") },
    };
    // Each opening parenthesis is tried in turn, so in "(required) file name (string)" the first
    // one matches no type word and the second one gives string.
    for (qsizetype open = lower.indexOf(u'('); open >= 0; open = lower.indexOf(u'(', open + 1)) {
        const QStringView after = QStringView(lower).mid(open + 1).trimmed();
        for (const auto& [word, type] : stated) {
            // The character after the word must not be a letter. "(int, max 5)" gives integer,
            // while "(internal id)" does not match "int" and leaves the decision to the word
            // tests.
            if (after.startsWith(word) && (after.size() == word.size() || !after.at(word.size()).isLetter())) {
                return QString(type);
            }
        }
    }
    return std::nullopt;
}

/// The value after "default:", for the type it shows: "30" is a count, "false" a switch.
QStringView defaultValue(const QString& lower)
{
    // The 8 skipped below is the length of "default:". The result is a view into `lower`, so that
    // string must outlive it; without a default the view is empty.
    const qsizetype at = lower.indexOf(QLatin1String("default:"));
    return at < 0 ? QStringView() : QStringView(lower).mid(at + 8).trimmed();
}

// Strips any of `characters` from both ends, in any mix and number. Text made up only of such
// characters becomes empty, because the first loop stops at `end`.
QString trimmedOf(QString text, const QString& characters)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && characters.contains(text.at(start))) {
        ++start;
    }
    while (end > start && characters.contains(text.at(end - 1))) {
        --end;
    }
    return text.mid(start, end - start);
}

// One row of a built-in schema. The pointers are not owned; the rows in getDefaultSchema point at
// string literals.
struct Field
{
    const char* name;
    const char* type;
    const char* description;
};

ToolDefinition::JSONSchema schemaOf(std::initializer_list<Field> fields, QStringList required)
{
    ToolDefinition::JSONSchema schema;
    for (const Field& field : fields) {
        ToolDefinition::PropertySchema property;
        property.type = QString::fromUtf8(field.type);
        property.description = QString::fromUtf8(field.description);
        // An array field also needs the type of its elements, and every built-in list here holds
        // strings.
        if (property.type == u"array") {
            property.items = ToolDefinition::ItemsSchema { QStringLiteral("string") };
        }
        schema.properties[QString::fromUtf8(field.name)] = property;
    }
    // Without required names the member stays unset, which lets the JSON writer leave the key out
    // instead of writing an empty list.
    if (!required.isEmpty()) {
        schema.required = std::move(required);
    }
    return schema;
}

} // namespace

// The tests run from the most to the least reliable sign, and the first hit decides. "Maximum
// results (default: 2)" has no type word after its parenthesis and no array word, so "maximum"
// makes it an integer; "Image style" matches nothing and becomes a string.
ParsedProperty parsePropertyDescription(const QString& text)
{
    const QString lower = text.toLower();
    ParsedProperty parsed;
    const QStringView byDefault = defaultValue(lower);
    // An array's limit ("Array of file paths, max 3") is no count, so array words come before the
    // counting words; a wrong type here makes the model send a value the tool refuses.
    if (std::optional<QString> stated = statedType(lower)) {
        parsed.type = *stated;
    } else if (containsAny(lower, { "array", "list of" })) {
        parsed.type = QStringLiteral("array");
    } else if (containsAnyWord(lower, { "number", "count", "max", "maximum", "limit", "integer" })) {
        // Reached when no counting word occurs: "Seconds to wait (default: 30)" leaves "30)" as
        // the default, whose first character is a digit.
        parsed.type = QStringLiteral("integer");
    } else if (!byDefault.isEmpty() && byDefault.front().isNumber()) {
        parsed.type = QStringLiteral("integer");
    } else if (containsAny(lower, { "boolean", "true/false", "true or false" }) || byDefault.startsWith(u"true")
        || byDefault.startsWith(u"false")) {
        parsed.type = QStringLiteral("boolean");
    } else if (text.contains(u'[') && text.contains(u']')) {
        parsed.type = QStringLiteral("array");
    } else {
        parsed.type = QStringLiteral("string");
    }
    // Any mention of "optional" wins over "required", so a description containing both leaves the
    // field optional.
    parsed.required = lower.contains(u"required") && !lower.contains(u"optional");

    QString description = text;
    // Only these bare annotations are cut out. A longer one such as "(string, default: 'x')"
    // stays, so the model still sees the default.
    for (const char* annotation :
        { "(required)", "(optional)", "(string)", "(number)", "(integer)", "(boolean)", "(array)" }) {
        description.remove(QLatin1String(annotation), Qt::CaseInsensitive);
    }
    description = description.trimmed();
    // Cutting an annotation out of the middle leaves two spaces side by side. One pass turns four
    // spaces into two, hence the loop until no pair is left.
    while (description.contains(QLatin1String("  "))) {
        description.replace(QLatin1String("  "), QLatin1String(" "));
    }
    // Removing the annotation from "(required) - Search query" leaves a leading dash, which is
    // dropped here to give "Search query".
    parsed.description = trimmedOf(description, QStringLiteral(" -"));
    return parsed;
}

ToolDefinition::JSONSchema parseHumanReadableSchema(const QString& text, const QString& toolName)
{
    // The outermost braces bound the searched text, so prose before the first and after the last
    // is ignored. Missing or reversed braces lead to the built-in schema.
    const qsizetype first = text.indexOf(u'{');
    const qsizetype last = text.lastIndexOf(u'}');
    if (first < 0 || last < 0 || last <= first) {
        return getDefaultSchema(toolName);
    }
    const QString body = text.mid(first, last - first + 1);
    // Compiled once and shared by later calls. A name is made of word characters and a value is
    // any non-empty run without a double quote, so members with numbers, lists or empty text as
    // values give no field. If compiling failed, no field would be found and the built-in schema
    // would be returned.
    static const Result<Regex> fieldPattern = Regex::compile(QStringLiteral("\"(\\w+)\":\\s*\"([^\"]+)\""));
    ToolDefinition::JSONSchema schema;
    QStringList required;
    if (fieldPattern) {
        for (const RegexMatch& match : fieldPattern->findAll(body)) {
            const ParsedProperty parsed = parsePropertyDescription(match.captured(2));
            ToolDefinition::PropertySchema property;
            property.type = parsed.type;
            property.description = parsed.description;
            if (parsed.type == u"array") {
                property.items = ToolDefinition::ItemsSchema { QStringLiteral("string") };
            }
            // Fields are keyed by name, so when a name occurs twice the later description replaces
            // the earlier one.
            schema.properties[match.captured(1)] = property;
            if (parsed.required) {
                required << match.captured(1);
            }
        }
    }
    if (schema.properties.empty()) {
        return getDefaultSchema(toolName);
    }
    if (!required.isEmpty()) {
        schema.required = required;
    }
    return schema;
}

// These texts go into the schema as written, without passing through parsePropertyDescription, so
// type and required names are set explicitly here. The names must equal the tool's name exactly,
// including letter case.
ToolDefinition::JSONSchema getDefaultSchema(const QString& toolName)
{
    const std::string name = toolName.toStdString();
    if (name == "BrainSearch") {
        return schemaOf({ { "query", "string", "Search query with 2-4 keywords for one concept" },
                            { "brainName", "string", "Brain safeName to search in" },
                            { "maxContexts", "integer", "Maximum contexts to return (default: 30)" } },
            { QStringLiteral("query") });
    }
    if (name == "BrainFileReader") {
        return schemaOf({ { "brainName", "string", "Brain safeName" },
                            { "filePaths", "array", "File paths from BrainSearch results (max 3)" },
                            { "maxContexts", "integer", "Contexts per file (default: 30)" } },
            { QStringLiteral("filePaths") });
    }
    if (name == "WebSearch") {
        return schemaOf({ { "query", "string", "Web search query" },
                            { "maxResults", "integer", "Maximum results to fetch (default: 2)" },
                            { "siteFilter", "string", "Limit search to specific domain" } },
            { QStringLiteral("query") });
    }
    if (name == "WebFetch") {
        return schemaOf(
            { { "urls", "array", "Array of URLs to fetch and parse" },
                { "maxContentLength", "integer", "Maximum characters of content per URL (default: 5000)" } },
            { QStringLiteral("urls") });
    }
    if (name == "BrainList") {
        return schemaOf({ { "operation", "string", "Operation type: list_all, search, get_details" },
                            { "searchTerm", "string", "Search term for 'search' operation" },
                            { "brainName", "string", "Brain name for 'get_details' operation" } },
            { QStringLiteral("operation") });
    }
    if (name == "CoreDataQuery") {
        return schemaOf({ { "queryType", "string", "Query type: count, list, failed, indexed, status_summary" },
                            { "brainName", "string", "Brain safeName to query" },
                            { "status", "string", "Filter by indexing status" },
                            { "searchTerm", "string", "Search term to filter files" },
                            { "limit", "integer", "Maximum results for list queries" } },
            { QStringLiteral("queryType"), QStringLiteral("brainName") });
    }
    if (name == "Calculator") {
        return schemaOf(
            { { "expression", "string", "Mathematical expression to evaluate" } }, { QStringLiteral("expression") });
    }
    if (name == "FileReader") {
        return schemaOf({ { "filePath", "string", "Absolute path to file to read" } }, { QStringLiteral("filePath") });
    }
    if (name == "Export") {
        return schemaOf({ { "content", "string", "Content to export" },
                            { "format", "string", "Export format: markdown, text, pdf" },
                            { "filename", "string", "Output filename" } },
            { QStringLiteral("content"), QStringLiteral("format") });
    }
    if (name == "DiagramGenerator") {
        return schemaOf({ { "diagramType", "string", "Type of diagram to generate" },
                            { "content", "string", "Diagram content or description" } },
            { QStringLiteral("diagramType"), QStringLiteral("content") });
    }
    if (name == "ImageGenerator") {
        return schemaOf({ { "prompt", "string", "Image generation prompt" }, { "style", "string", "Image style" } },
            { QStringLiteral("prompt") });
    }
    // An unknown tool still gets a valid schema: one text field that the model may leave out.
    return schemaOf({ { "input", "string", "Tool input" } }, {});
}

ToolDefinition convert(const ToolDescriptor& tool)
{
    {
        // The lock ends with this block. Holding it through the build below would also deadlock
        // with the second lock, since the mutex is not recursive.
        std::lock_guard lock(cacheMutex);
        if (auto it = cache().find(tool.name); it != cache().end()) {
            return it->second;
        }
    }
    // A ready schema is taken unchanged; the input text is parsed only when there is none.
    ToolDefinition definition { tool.name, tool.description,
        tool.jsonSchema ? *tool.jsonSchema : parseHumanReadableSchema(tool.inputSchema, tool.name) };
    std::lock_guard lock(cacheMutex);
    // Another thread may have stored the same name since the lookup. try_emplace then keeps the
    // stored entry, so both callers get the same definition. The result is copied out before the
    // lock is released.
    return cache().try_emplace(tool.name, std::move(definition)).first->second;
}

// Results keep the order of `tools`. The lock is taken per tool rather than for the whole list.
std::vector<ToolDefinition> convertAll(const std::vector<ToolDescriptor>& tools)
{
    std::vector<ToolDefinition> definitions;
    definitions.reserve(tools.size());
    for (const ToolDescriptor& tool : tools) {
        definitions.push_back(convert(tool));
    }
    return definitions;
}

// Definitions already handed out are copies and stay valid; the next conversion of a name builds
// it afresh from its descriptor.
void clearCache()
{
    std::lock_guard lock(cacheMutex);
    cache().clear();
}

} // namespace corvane::JSONSchemaConverter
