/*
 * Turns workflows into exchange text and reads them back, either from that text or from the
 * stricter record form. Both directions follow the nesting: a workflow hands its agents to a
 * helper, which hands on their actions, which hand on their filters. The helpers share no state
 * and report failure through `Result`, so an error found in a nested element travels unchanged to
 * the outer caller and the half-built parents are dropped. The import helpers make new ids and put
 * up with unknown enumeration values, while the read methods keep the stored ids and refuse such
 * values.
 */
#include "workflow/WorkflowCodec.h"

namespace corvane {

namespace workflow_codec_detail {

// Errors about the shape of the input share the JSON error domain and the `WrongType` code; the
// message alone tells which element was at fault.
AppError shapeError(const QString& message)
{
    return AppError(jsonErrorDomain, int(JsonError::WrongType), message);
}

/// "configuration" of an API action with credential header and query values replaced.
JSONDictionary withoutSecrets(JSONDictionary configuration)
{
    // Works on the by-value parameter, so exporting leaves the action's own configuration as it
    // was. A part that is missing or is not a dictionary is passed over unchanged.
    for (const QString& part : { QStringLiteral("headers"), QStringLiteral("params") }) {
        auto found = configuration.find(part);
        if (found == configuration.end()) {
            continue;
        }
        auto members = found->second.dictionaryValue();
        if (!members) {
            continue;
        }
        for (auto& [name, value] : *members) {
            const auto text = value.stringValue();
            // Either test is enough. Under the name `Authorization` the value is replaced whatever
            // its type, while under a name such as `Accept` only a string starting with
            // `{{secret:` is. The name itself stays in the export, so the entry can still be found
            // and filled in after an import.
            if (WorkflowCodec::isSecretHeaderName(name) || (text && text->startsWith(QStringLiteral("{{secret:")))) {
                value = JSONValue::string(WorkflowCodec::secretPlaceholder);
            }
        }
        // The replacements were made in `members`, so they have to be stored back into the
        // configuration here.
        found->second = JSONValue::dictionary(std::move(*members));
    }
    return configuration;
}

// Filters are written in list order; `executionOrder` is carried along as data and not used for
// sorting.
Json exportAction(const AgentAction& action)
{
    Json object = Json::object();
    object["name"] = toStd(action.name);
    object["type"] = toStd(rawValue(action.type));
    object["description"] = toStd(action.description);
    object["executionOrder"] = action.executionOrder;
    Json filters = Json::array();
    for (const AgentFilter& filter : action.filters) {
        Json f = Json::object();
        f["name"] = toStd(filter.name);
        f["type"] = toStd(rawValue(filter.type));
        f["condition"] = toStd(filter.condition);
        f["value"] = toStd(filter.value);
        f["executionOrder"] = filter.executionOrder;
        filters.push_back(std::move(f));
    }
    object["filters"] = std::move(filters);
    auto configuration = JSONValue::writeConfiguration(withoutSecrets(action.configuration));
    // The configuration goes in as a JSON string and not as a nested object, because
    // `importAction` asks for it with `requiredString`.
    object["configuration"] = configuration ? toStd(*configuration) : std::string("{}");
    return object;
}

// Optional fields get a key only when they are set, and `importAgent` reads those keys as
// optional. An unset `type` does not come back as unset, though: with no key in the text, the
// import gives the agent the default type.
Json exportAgent(const Agent& agent)
{
    Json object = Json::object();
    object["name"] = toStd(agent.name);
    object["description"] = toStd(agent.description);
    object["instructions"] = toStd(agent.instructions);
    object["inputSource"] = toStd(rawValue(agent.inputSource));
    if (agent.type) {
        object["type"] = toStd(rawValue(*agent.type));
    }
    if (agent.tool) {
        object["tool"] = toStd(rawValue(*agent.tool));
    }
    if (agent.order) {
        object["order"] = *agent.order;
    }
    if (agent.brainFilesSource) {
        object["brainFilesSource"] = toStd(rawValue(*agent.brainFilesSource));
    }
    // A list that is set but empty is still written, as `[]`, which keeps it apart from a list
    // that was never set.
    if (agent.sourcesSelected) {
        Json sources = Json::array();
        for (const QString& s : *agent.sourcesSelected) {
            sources.push_back(toStd(s));
        }
        object["sourcesSelected"] = std::move(sources);
    }
    Json actions = Json::array();
    for (const AgentAction& action : agent.actions) {
        actions.push_back(exportAction(action));
    }
    object["actions"] = std::move(actions);
    return object;
}

// Copies the strings in order and gives up at the first element of another type, so `["a", 3]`
// fails instead of yielding `a` alone. An empty array gives an empty list. `key` serves only the
// error message.
Result<QStringList> stringArray(const Json& array, const QString& key)
{
    QStringList out;
    for (const Json& item : array) {
        if (!item.is_string()) {
            return shapeError(QStringLiteral("\"%1\" holds a value that is not a string").arg(key));
        }
        out.append(fromStd(item.get<std::string>()));
    }
    return out;
}

Result<AgentFilter> importFilter(const Json& object)
{
    if (!object.is_object()) {
        return shapeError(QStringLiteral("A filter is not an object"));
    }
    auto name = requiredString(object, QStringLiteral("name"));
    auto type = requiredString(object, QStringLiteral("type"));
    auto condition = requiredString(object, QStringLiteral("condition"));
    auto value = requiredString(object, QStringLiteral("value"));
    auto order = requiredInteger(object, QStringLiteral("executionOrder"));
    // All fields have been read by now, and the loop returns the first failure in the order
    // listed: with both `type` and `value` missing, the error is the one for `type`. Past the loop
    // each result holds a value, which the dereferences below rely on, so a field added above
    // needs an entry here too. The other import and read functions use the same pattern.
    for (const AppError* e :
        { name ? nullptr : &name.error(), type ? nullptr : &type.error(), condition ? nullptr : &condition.error(),
            value ? nullptr : &value.error(), order ? nullptr : &order.error() }) {
        if (e) {
            return *e;
        }
    }
    // An unknown type becomes `text` instead of failing the import. The id is made here, so
    // importing the same text twice gives filters with different ids.
    return AgentFilter { QUuid::createUuid(), *name, fromRawValue<FilterType>(*type).value_or(FilterType::text),
        *condition, *value, *order };
}

Result<AgentAction> importAction(const Json& object)
{
    if (!object.is_object()) {
        return shapeError(QStringLiteral("An action is not an object"));
    }
    auto name = requiredString(object, QStringLiteral("name"));
    auto type = requiredString(object, QStringLiteral("type"));
    auto description = requiredString(object, QStringLiteral("description"));
    auto order = requiredInteger(object, QStringLiteral("executionOrder"));
    auto filters = requiredArray(object, QStringLiteral("filters"));
    auto configuration = requiredString(object, QStringLiteral("configuration"));
    for (const AppError* e : { name ? nullptr : &name.error(), type ? nullptr : &type.error(),
             description ? nullptr : &description.error(), order ? nullptr : &order.error(),
             filters ? nullptr : &filters.error(), configuration ? nullptr : &configuration.error() }) {
        if (e) {
            return *e;
        }
    }
    // An unknown action type falls back to `process`. The values are matched to the members by
    // position, so this line depends on the member order of `AgentAction`; the filter list starts
    // empty and is filled below.
    AgentAction action { QUuid::createUuid(), *name, fromRawValue<ActionType>(*type).value_or(ActionType::process),
        *description, configurationFromText(*configuration), *order, {} };
    // One bad filter fails the action, and through `importAgent` and `importWorkflow` the whole
    // import.
    for (const Json& f : *filters) {
        auto filter = importFilter(f);
        if (!filter) {
            return filter.error();
        }
        action.filters.append(std::move(*filter));
    }
    return action;
}

Result<Agent> importAgent(const Json& object)
{
    if (!object.is_object()) {
        return shapeError(QStringLiteral("An agent is not an object"));
    }
    auto name = requiredString(object, QStringLiteral("name"));
    auto description = requiredString(object, QStringLiteral("description"));
    auto instructions = requiredString(object, QStringLiteral("instructions"));
    auto inputSource = requiredString(object, QStringLiteral("inputSource"));
    auto type = optionalString(object, QStringLiteral("type"));
    auto tool = optionalString(object, QStringLiteral("tool"));
    auto order = optionalInteger(object, QStringLiteral("order"));
    auto brainFiles = optionalString(object, QStringLiteral("brainFilesSource"));
    auto sources = optionalArray(object, QStringLiteral("sourcesSelected"));
    auto actions = requiredArray(object, QStringLiteral("actions"));
    // The optional fields are checked as well: a missing key counts as a successful read, with the
    // outer result holding an empty optional, so only a real read failure ends up here.
    for (const AppError* e : { name ? nullptr : &name.error(), description ? nullptr : &description.error(),
             instructions ? nullptr : &instructions.error(), inputSource ? nullptr : &inputSource.error(),
             type ? nullptr : &type.error(), tool ? nullptr : &tool.error(), order ? nullptr : &order.error(),
             brainFiles ? nullptr : &brainFiles.error(), sources ? nullptr : &sources.error(),
             actions ? nullptr : &actions.error() }) {
        if (e) {
            return *e;
        }
    }
    Agent agent;
    agent.id = QUuid::createUuid();
    agent.name = *name;
    agent.description = *description;
    agent.instructions = *instructions;
    agent.inputSource = fromRawValue<AgentInputSource>(*inputSource).value_or(AgentInputSource::initial);
    // There are three cases: no key gives the default type, a known value gives its type, and an
    // unknown value leaves the type unset. For `tool` and `brainFilesSource` a missing key also
    // leaves the field unset.
    agent.type = type->has_value() ? fromRawValue<AgentType>(**type) : std::optional(AgentType::defaultType);
    agent.tool = tool->has_value() ? fromRawValue<AgentTool>(**tool) : std::nullopt;
    agent.order = *order;
    agent.brainFilesSource = brainFiles->has_value() ? fromRawValue<BrainFilesSource>(**brainFiles) : std::nullopt;
    // The field stays unset when the key was absent; an empty array sets it to an empty list.
    if (sources->has_value()) {
        auto list = stringArray(**sources, QStringLiteral("sourcesSelected"));
        if (!list) {
            return list.error();
        }
        agent.sourcesSelected = *list;
    }
    for (const Json& a : *actions) {
        auto action = importAction(a);
        if (!action) {
            return action.error();
        }
        agent.actions.append(std::move(*action));
    }
    return agent;
}

Result<QUuid> requiredUuid(const Json& object, const QString& key)
{
    auto text = requiredString(object, key);
    if (!text) {
        return text.error();
    }
    const QUuid id = QUuid::fromString(*text);
    // The parser also takes the form in braces, which is 38 characters long. Requiring 36, that is
    // 32 hex digits and 4 hyphens, leaves only the plain form. The all-zero UUID is refused too,
    // since it counts as null.
    if (id.isNull() || text->size() != 36) {
        return shapeError(QStringLiteral("\"%1\" is not a UUID").arg(key));
    }
    return id;
}

// The strict counterpart of the `value_or` fallbacks in the import helpers: an unknown filter type
// becomes `text` in `importFilter` but is an error here. The message names the key and leaves out
// the offending value.
template<typename E> Result<E> requiredEnum(const Json& object, const QString& key)
{
    auto text = requiredString(object, key);
    if (!text) {
        return text.error();
    }
    auto value = fromRawValue<E>(*text);
    if (!value) {
        return shapeError(QStringLiteral("\"%1\" holds an unknown value").arg(key));
    }
    return *value;
}

// Keeps three outcomes apart: an absent key succeeds with an empty optional, a known value
// succeeds with that value, and an unknown value fails instead of passing for absent.
template<typename E> Result<std::optional<E>> optionalEnum(const Json& object, const QString& key)
{
    auto text = optionalString(object, key);
    if (!text) {
        return text.error();
    }
    if (!text->has_value()) {
        return std::optional<E>();
    }
    auto value = fromRawValue<E>(**text);
    if (!value) {
        return shapeError(QStringLiteral("\"%1\" holds an unknown value").arg(key));
    }
    return std::optional<E>(*value);
}

} // namespace workflow_codec_detail

using namespace workflow_codec_detail;

// Compares in lower case, so `X-Api-Key` matches through `api-key`. The short word `key` has to be
// the whole name, otherwise `Keyboard` would match too; the words tested with `contains` may stand
// anywhere in the name. `withoutSecrets` applies this to query parameters as well as headers.
bool WorkflowCodec::isSecretHeaderName(const QString& name)
{
    const QString lower = name.toLower();
    return lower == u"authorization" || lower == u"proxy-authorization" || lower == u"cookie" || lower == u"key"
        || lower.contains(QStringLiteral("api-key")) || lower.contains(QStringLiteral("apikey"))
        || lower.contains(QStringLiteral("api_key")) || lower.contains(QStringLiteral("access_key"))
        || lower.contains(QStringLiteral("password")) || lower.contains(QStringLiteral("token"))
        || lower.contains(QStringLiteral("secret"));
}

// The description is stored under `desc`, while the record form calls it `description`. The two
// forms are therefore not interchangeable, and this key has to stay in step with `importWorkflow`.
QString WorkflowCodec::exportWorkflow(const Workflow& workflow)
{
    Json object = Json::object();
    object["name"] = toStd(workflow.name);
    object["desc"] = toStd(workflow.description);
    Json agents = Json::array();
    for (const Agent& agent : workflow.agents) {
        agents.push_back(exportAgent(agent));
    }
    object["agents"] = std::move(agents);
    JsonWriteOptions pretty;
    pretty.indent = 2;
    return writeJsonString(object, pretty);
}

// Only parses; the shape checks are left to the overload taking `Json`, so text and parsed JSON
// are held to the same rules.
Result<Workflow> WorkflowCodec::importWorkflow(const QString& text, const QString& brainName)
{
    auto parsed = parseJson(text);
    if (!parsed) {
        return parsed.error();
    }
    return importWorkflow(*parsed, brainName);
}

// Checks its fields one at a time and stops at the first failure. The workflow is a local value
// until the last agent has been read, so a failure halfway leaves nothing behind.
Result<Workflow> WorkflowCodec::importWorkflow(const Json& object, const QString& brainName)
{
    if (!object.is_object()) {
        return shapeError(QStringLiteral("A workflow is not an object"));
    }
    auto name = requiredString(object, QStringLiteral("name"));
    if (!name) {
        return name.error();
    }
    auto desc = requiredString(object, QStringLiteral("desc"));
    if (!desc) {
        return desc.error();
    }
    auto agents = requiredArray(object, QStringLiteral("agents"));
    if (!agents) {
        return agents.error();
    }
    Workflow workflow { QUuid::createUuid(), *name, *desc, {}, brainName };
    for (const Json& a : *agents) {
        auto agent = importAgent(a);
        if (!agent) {
            return agent.error();
        }
        workflow.agents.append(std::move(*agent));
    }
    return workflow;
}

// Unlike `importFilter`, this keeps the id found in the JSON and fails on an unknown type, so a
// stored filter is either restored as it was or not at all.
Result<AgentFilter> WorkflowCodec::readFilterRecord(const Json& object)
{
    auto id = requiredUuid(object, QStringLiteral("id"));
    auto name = requiredString(object, QStringLiteral("name"));
    auto type = requiredEnum<FilterType>(object, QStringLiteral("type"));
    auto condition = requiredString(object, QStringLiteral("condition"));
    auto value = requiredString(object, QStringLiteral("value"));
    auto order = requiredInteger(object, QStringLiteral("executionOrder"));
    for (const AppError* e : { id ? nullptr : &id.error(), name ? nullptr : &name.error(),
             type ? nullptr : &type.error(), condition ? nullptr : &condition.error(), value ? nullptr : &value.error(),
             order ? nullptr : &order.error() }) {
        if (e) {
            return *e;
        }
    }
    return AgentFilter { *id, *name, *type, *condition, *value, *order };
}

Result<AgentAction> WorkflowCodec::readActionRecord(const Json& object)
{
    auto id = requiredUuid(object, QStringLiteral("id"));
    auto name = requiredString(object, QStringLiteral("name"));
    auto type = requiredEnum<ActionType>(object, QStringLiteral("type"));
    auto description = requiredString(object, QStringLiteral("description"));
    // Here the configuration is a real JSON object, whereas the exchange form carries it as text
    // inside a string.
    auto configuration = requiredObject(object, QStringLiteral("configuration"));
    auto order = requiredInteger(object, QStringLiteral("executionOrder"));
    auto filters = requiredArray(object, QStringLiteral("filters"));
    for (const AppError* e :
        { id ? nullptr : &id.error(), name ? nullptr : &name.error(), type ? nullptr : &type.error(),
            description ? nullptr : &description.error(), configuration ? nullptr : &configuration.error(),
            order ? nullptr : &order.error(), filters ? nullptr : &filters.error() }) {
        if (e) {
            return *e;
        }
    }
    AgentAction action { *id, *name, *type, *description,
        convertToJSONValueDictionary(std::optional<Json>(*configuration)), *order, {} };
    // The filters keep the order of the array, whatever their `executionOrder` says.
    for (const Json& f : *filters) {
        auto filter = readFilterRecord(f);
        if (!filter) {
            return filter.error();
        }
        action.filters.append(std::move(*filter));
    }
    return action;
}

Result<Agent> WorkflowCodec::readAgentRecord(const Json& object)
{
    auto id = requiredUuid(object, QStringLiteral("id"));
    auto name = requiredString(object, QStringLiteral("name"));
    auto description = requiredString(object, QStringLiteral("description"));
    auto instructions = requiredString(object, QStringLiteral("instructions"));
    auto inputSource = requiredEnum<AgentInputSource>(object, QStringLiteral("inputSource"));
    // A missing `type` stays unset here; only `importAgent` turns it into the default type.
    auto type = optionalEnum<AgentType>(object, QStringLiteral("type"));
    auto tool = optionalEnum<AgentTool>(object, QStringLiteral("tool"));
    auto order = optionalInteger(object, QStringLiteral("order"));
    auto brainFiles = optionalEnum<BrainFilesSource>(object, QStringLiteral("brainFilesSource"));
    auto sources = optionalArray(object, QStringLiteral("sourcesSelected"));
    auto actions = requiredArray(object, QStringLiteral("actions"));
    for (const AppError* e :
        { id ? nullptr : &id.error(), name ? nullptr : &name.error(), description ? nullptr : &description.error(),
            instructions ? nullptr : &instructions.error(), inputSource ? nullptr : &inputSource.error(),
            type ? nullptr : &type.error(), tool ? nullptr : &tool.error(), order ? nullptr : &order.error(),
            brainFiles ? nullptr : &brainFiles.error(), sources ? nullptr : &sources.error(),
            actions ? nullptr : &actions.error() }) {
        if (e) {
            return *e;
        }
    }
    // Dereferencing the optional fields yields the inner optionals, so an absent key ends up as an
    // unset member. The selected sources and the actions start empty and are filled in below.
    Agent agent { *id, *name, *description, *instructions, *inputSource, *type, *tool, *order, *brainFiles, {}, {} };
    if (sources->has_value()) {
        auto list = stringArray(**sources, QStringLiteral("sourcesSelected"));
        if (!list) {
            return list.error();
        }
        agent.sourcesSelected = *list;
    }
    for (const Json& a : *actions) {
        auto action = readActionRecord(a);
        if (!action) {
            return action.error();
        }
        agent.actions.append(std::move(*action));
    }
    return agent;
}

Result<Workflow> WorkflowCodec::readWorkflowRecord(const Json& object)
{
    auto id = requiredUuid(object, QStringLiteral("id"));
    auto name = requiredString(object, QStringLiteral("name"));
    auto description = requiredString(object, QStringLiteral("description"));
    // The brain name comes from the record itself, whereas an import takes it from the caller.
    auto brainName = requiredString(object, QStringLiteral("brainName"));
    auto agents = requiredArray(object, QStringLiteral("agents"));
    for (const AppError* e :
        { id ? nullptr : &id.error(), name ? nullptr : &name.error(), description ? nullptr : &description.error(),
            brainName ? nullptr : &brainName.error(), agents ? nullptr : &agents.error() }) {
        if (e) {
            return *e;
        }
    }
    Workflow workflow { *id, *name, *description, {}, *brainName };
    for (const Json& a : *agents) {
        auto agent = readAgentRecord(a);
        if (!agent) {
            return agent.error();
        }
        workflow.agents.append(std::move(*agent));
    }
    return workflow;
}

} // namespace corvane
