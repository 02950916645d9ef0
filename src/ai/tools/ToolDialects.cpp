/*
 * Translates between the program's tool types and the JSON dialects of OpenAI, Claude and Gemini.
 * On the way out, the format builders wrap each definition and its schema in the shape a service
 * expects. On the way in, the parsers walk the raw reply with lookup helpers that answer a missing
 * or mistyped member with null or nothing, and collect the calls they can read. A wrong outer
 * structure is an error, while a well-formed reply without calls gives an empty list. The
 * functions share no state and can be called in any order.
 */
#include "ai/tools/ToolDialects.h"

#include "ai/wire/JsonReader.h"
#include "foundation/DebugLog.h"

#include <QUuid>

namespace corvane {

using nlohmann::json;
using wire::toQString;
using wire::toStd;

namespace tool_dialects_detail {

json stringList(const QStringList& list)
{
    json out = json::array();
    for (const QString& item : list) {
        out.push_back(toStd(item));
    }
    return out;
}

// The schema form used for both OpenAI and Claude. Absent optional parts are left out of the
// object and not written as null.
json buildJSONSchema(const ToolDefinition::JSONSchema& schema)
{
    json properties = json::object();
    for (const auto& [name, property] : schema.properties) {
        json entry { { "type", toStd(property.type) } };
        if (property.description) {
            entry["description"] = toStd(*property.description);
        }
        if (property.items) {
            // Only the element type is written, so an array of arrays or objects is not described
            // any deeper.
            entry["items"] = json { { "type", toStd(property.items->type) } };
        }
        if (property.enumValues) {
            entry["enum"] = stringList(*property.enumValues);
        }
        properties[toStd(name)] = std::move(entry);
    }
    json out { { "type", toStd(schema.type) }, { "properties", std::move(properties) } };
    // An empty list is treated like an absent one, and no "required" member is written.
    if (schema.required && !schema.required->isEmpty()) {
        out["required"] = stringList(*schema.required);
    }
    return out;
}

// Differs from buildJSONSchema in writing type names in upper case, "string" as "STRING", at every
// level: the schema, its properties and their elements.
json buildGeminiSchema(const ToolDefinition::JSONSchema& schema)
{
    json properties = json::object();
    for (const auto& [name, property] : schema.properties) {
        const QString type = property.type.toUpper();
        json entry { { "type", toStd(type) } };
        if (property.description) {
            entry["description"] = toStd(*property.description);
        }
        if (property.items) {
            entry["items"] = json { { "type", toStd(property.items->type.toUpper()) } };
        } else if (type == QLatin1String("ARRAY")) {
            // The service rejects an array parameter without an element type.
            entry["items"] = json { { "type", "STRING" } };
        }
        properties[toStd(name)] = std::move(entry);
    }
    json out { { "type", toStd(schema.type.toUpper()) }, { "properties", std::move(properties) } };
    if (schema.required && !schema.required->isEmpty()) {
        out["required"] = stringList(*schema.required);
    }
    return out;
}

// The pointer refers into `object` and is valid only as long as that value lives unchanged. A
// value that is not an object gives null and does not throw, so lookups can be chained on untested
// values.
const json* member(const json& object, const char* name)
{
    if (!object.is_object()) {
        return nullptr;
    }
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

// A missing member and one of another type look the same to the caller: both give nothing.
std::optional<QString> stringMember(const json& object, const char* name)
{
    const json* value = member(object, name);
    if (!value || !value->is_string()) {
        return std::nullopt;
    }
    return toQString(value->get_ref<const std::string&>());
}

// Accepts null, so the result of member() can be passed straight in. An empty array passes too,
// which is why callers that read front() also test empty().
bool isArrayOfObjects(const json* value)
{
    if (!value || !value->is_array()) {
        return false;
    }
    return std::all_of(value->begin(), value->end(), [](const json& item) { return item.is_object(); });
}

/// Tool input as compact JSON text. Inputs that are neither object nor array run the tool with no
/// arguments rather than losing the whole reply.
QString argumentsText(const json& input, const char* dialect)
{
    // Examples: `{ "q": 1 }` becomes `{"q":1}`, an array is passed on as an array, and null or a
    // bare string becomes `{}`.
    if (!input.is_object() && !input.is_array()) {
        print("⚠️ Tool call input is not an object, using {} for", dialect);
        return QStringLiteral("{}");
    }
    return QString::fromUtf8(wire::compactJson(input));
}

// Folds unreadable JSON and a top level that is not an object into one empty result; the parsers
// then report their own structure error.
std::optional<json> parseTopObject(const QByteArray& data)
{
    Result<json> parsed = wire::parseJson(data);
    if (!parsed || !parsed->is_object()) {
        return std::nullopt;
    }
    return std::move(parsed).value();
}

} // namespace tool_dialects_detail

using namespace tool_dialects_detail;

namespace ToolFormatHelper {

std::vector<json> buildOpenAIFormat(const std::vector<ToolDefinition>& tools)
{
    std::vector<json> out;
    for (const ToolDefinition& tool : tools) {
        // nlohmann reads a braced list as an object when each element is a pair starting with a
        // string. An element that breaks this pattern would silently turn the whole list into an
        // array.
        out.push_back(json { { "type", "function" },
            { "function",
                { { "name", toStd(tool.name) }, { "description", toStd(tool.description) },
                    { "parameters", buildJSONSchema(tool.inputSchema) } } } });
    }
    return out;
}

std::vector<json> buildClaudeFormat(const std::vector<ToolDefinition>& tools)
{
    std::vector<json> out;
    for (const ToolDefinition& tool : tools) {
        out.push_back(json { { "name", toStd(tool.name) }, { "description", toStd(tool.description) },
            { "input_schema", buildJSONSchema(tool.inputSchema) } });
    }
    return out;
}

// Two tools give a vector of one entry with two declarations; no tools still give that one entry,
// with an empty array.
std::vector<json> buildGeminiFormat(const std::vector<ToolDefinition>& tools)
{
    json declarations = json::array();
    for (const ToolDefinition& tool : tools) {
        declarations.push_back(json { { "name", toStd(tool.name) }, { "description", toStd(tool.description) },
            { "parameters", buildGeminiSchema(tool.inputSchema) } });
    }
    return { json { { "functionDeclarations", std::move(declarations) } } };
}

} // namespace ToolFormatHelper

namespace ToolResponseParser {

// Reads the first choice only. Arguments arrive in this dialect as a string of JSON and are passed
// on unparsed, so their validity is not checked here.
Result<std::vector<ToolCallResult>> parseOpenAIResponse(const QByteArray& data)
{
    const AppError structure = toolCallingError::parsingFailed(QStringLiteral("Invalid OpenAI response structure"));
    const std::optional<json> root = parseTopObject(data);
    if (!root) {
        return structure;
    }
    const json* choices = member(*root, "choices");
    if (!isArrayOfObjects(choices) || choices->empty()) {
        return structure;
    }
    const json* message = member(choices->front(), "message");
    if (!message || !message->is_object()) {
        return structure;
    }
    std::vector<ToolCallResult> calls;
    const json* toolCalls = member(*message, "tool_calls");
    // A message without a usable "tool_calls" array counts as a plain text answer, not as an
    // error.
    if (!isArrayOfObjects(toolCalls)) {
        return calls;
    }
    for (const json& call : *toolCalls) {
        const std::optional<QString> id = stringMember(call, "id");
        const json* function = member(call, "function");
        if (!id || !function || !function->is_object()) {
            continue;
        }
        const std::optional<QString> name = stringMember(*function, "name");
        const std::optional<QString> arguments = stringMember(*function, "arguments");
        if (!name || !arguments) {
            continue;
        }
        calls.push_back(ToolCallResult { *id, *name, *arguments, std::nullopt });
    }
    return calls;
}

// Goes through the blocks in order and carries the latest text along. The sequence text A, call 1,
// call 2, text B, call 3 gives the thoughts A, A and B, since a call does not use the text up.
Result<std::vector<ToolCallResult>> parseClaudeResponse(const QByteArray& data)
{
    const std::optional<json> root = parseTopObject(data);
    const json* content = root ? member(*root, "content") : nullptr;
    if (!isArrayOfObjects(content)) {
        return toolCallingError::parsingFailed(QStringLiteral("Invalid Claude response structure"));
    }
    std::vector<ToolCallResult> calls;
    std::optional<QString> currentText;
    for (const json& block : *content) {
        const std::optional<QString> type = stringMember(block, "type");
        if (!type) {
            continue;
        }
        if (*type == QLatin1String("text")) {
            currentText = stringMember(block, "text");
        } else if (*type == QLatin1String("tool_use")) {
            const std::optional<QString> id = stringMember(block, "id");
            const std::optional<QString> name = stringMember(block, "name");
            const json* input = member(block, "input");
            // Only the presence of "input" is required; argumentsText deals with one of the wrong
            // type.
            if (!id || !name || !input) {
                continue;
            }
            calls.push_back(ToolCallResult { *id, *name, argumentsText(*input, "Claude"), currentText });
        }
    }
    return calls;
}

// Reads the parts of the first candidate only; parts without a function call, such as text, are
// passed over.
Result<std::vector<ToolCallResult>> parseGeminiResponse(const QByteArray& data)
{
    const AppError structure = toolCallingError::parsingFailed(QStringLiteral("Invalid Gemini response structure"));
    const std::optional<json> root = parseTopObject(data);
    const json* candidates = root ? member(*root, "candidates") : nullptr;
    if (!isArrayOfObjects(candidates) || candidates->empty()) {
        return structure;
    }
    const json* content = member(candidates->front(), "content");
    // A "content" that is not an object makes this lookup null, so the test below catches it.
    const json* parts = content ? member(*content, "parts") : nullptr;
    if (!content || !content->is_object() || !isArrayOfObjects(parts)) {
        return structure;
    }
    std::vector<ToolCallResult> calls;
    for (const json& part : *parts) {
        const json* call = member(part, "functionCall");
        if (!call || !call->is_object()) {
            continue;
        }
        const std::optional<QString> name = stringMember(*call, "name");
        const json* args = member(*call, "args");
        if (!name || !args) {
            continue;
        }
        // The id is made at parse time, so parsing the same reply twice gives different ids. The
        // caller has to keep the one it received.
        calls.push_back(ToolCallResult { QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), *name,
            argumentsText(*args, "Gemini"), std::nullopt });
    }
    return calls;
}

} // namespace ToolResponseParser

} // namespace corvane
