/*
 * Turns a stored agent into editable state and back. Loading copies the agent's own fields and
 * reads the settings from its first action's configuration, with a default where a key gives no
 * usable value. The choose methods then change that state as the user clicks, replacing the action
 * list or adjusting brain and request settings. Saving writes back only the settings of the
 * selected tool; those of other tools stay in the state unwritten. The helpers at the top convert
 * between JSON values and the texts and pair lists the editor shows.
 */
#include "workflow/builder/AgentEditorState.h"

#include "foundation/DebugLog.h"

namespace corvane {

namespace agent_editor_detail {

// Gives nullopt both for an absent key and for a value that yields no string, so one `value_or` in
// `load` covers the two cases.
std::optional<QString> stringAt(const JSONDictionary& c, const QString& key)
{
    auto found = c.find(key);
    return found == c.end() ? std::nullopt : found->second.stringValue();
}

std::optional<qint64> intAt(const JSONDictionary& c, const QString& key)
{
    auto found = c.find(key);
    return found == c.end() ? std::nullopt : found->second.intValue();
}

/// The string members of a dictionary value, in key order; members of other kinds are skipped.
std::optional<QList<KeyValuePair>> pairsAt(const JSONDictionary& c, const QString& key)
{
    auto found = c.find(key);
    // No dictionary gives nullopt, while an empty dictionary gives an empty list. `load` relies on
    // the difference when it decides about the default header.
    if (found == c.end() || !found->second.dictionaryValue()) {
        return std::nullopt;
    }
    QList<KeyValuePair> pairs;
    // A named copy keeps the members alive for the whole loop, even if `dictionaryValue()` hands
    // back a temporary.
    const JSONDictionary members = *found->second.dictionaryValue();
    for (const auto& [name, value] : members) {
        if (auto text = value.stringValue()) {
            pairs.append({ name, *text });
        }
    }
    return pairs;
}

// Builds one JSON object from the rows: a=1, b=3, a=2 becomes a=2, b=3, so a repeated key is a
// single row after the next load.
JSONValue pairsValue(const QList<KeyValuePair>& pairs)
{
    JSONDictionary members;
    // The last of two pairs with one key wins, as the later entry is what the user added last.
    for (const KeyValuePair& pair : pairs) {
        members[pair.key] = JSONValue::string(pair.value);
    }
    return JSONValue::dictionary(std::move(members));
}

// The counterpart of `bodyValue`: a stored string is shown as it is, and a stored object or array
// is written out as indented JSON. A body of another kind, or one that cannot be converted, shows
// as empty text.
QString bodyText(const JSONDictionary& c)
{
    auto found = c.find(QStringLiteral("body"));
    if (found == c.end()) {
        return {};
    }
    if (auto text = found->second.stringValue()) {
        return *text;
    }
    if (found->second.kind() == JSONValue::Kind::Array || found->second.kind() == JSONValue::Kind::Dictionary) {
        if (Result<Json> plain = found->second.toJson()) {
            JsonWriteOptions pretty;
            // The same indent as in `defaultPostBody`, so a default body that was saved and loaded
            // again keeps its look.
            pretty.indent = 4;
            return writeJsonString(*plain, pretty);
        }
    }
    return {};
}

/// The body the API tool sends: a JSON object or array keeps its structure (and each number its
/// kind); any other text, a bare number included, is sent as typed.
JSONValue bodyValue(const QString& text)
{
    Result<Json> parsed = parseJson(text);
    // Text that does not parse, such as a half-typed object, falls through and is kept as a
    // string, so nothing typed is lost. A lone 42 does parse, but is neither object nor array and
    // stays the text "42".
    if (parsed && (parsed->is_object() || parsed->is_array())) {
        return convertToJSONValue(*parsed);
    }
    return JSONValue::string(text);
}

const KeyValuePair defaultContentType { QStringLiteral("Content-Type"), QStringLiteral("application/json") };

} // namespace agent_editor_detail

using namespace agent_editor_detail;

QString trimBlanks(const QString& text)
{
    return trimmingLeadingAndTrailingSpaces(text, QStringLiteral(" \t"));
}

AgentEditorState AgentEditorState::load(const Agent& agent, const QString& brainName)
{
    AgentEditorState s;
    s.agent = agent;
    s.name = agent.name;
    s.description = agent.description;
    s.instructions = agent.instructions;
    s.selectedTool = agent.tool;
    s.selectedInputSource = agent.inputSource;
    s.selectedActions = agent.actions;
    // An agent without actions reads from an empty dictionary, so each setting below takes its
    // default.
    const JSONDictionary c = agent.actions.isEmpty() ? JSONDictionary() : agent.actions.first().configuration;

    // `brainName` stands in only when the key gives no string; a stored empty name is kept.
    s.selectedBrainName = stringAt(c, QStringLiteral("selectedBrainName")).value_or(brainName);
    s.selectedBrainId = stringAt(c, QStringLiteral("selectedBrainId")).value_or(QString());
    s.brainSearchQuery = stringAt(c, QStringLiteral("brainSearchQuery")).value_or(QStringLiteral("{{input}}"));
    if (auto files = c.find(QStringLiteral("selectedFiles")); files != c.end() && files->second.arrayValue()) {
        const JSONArray items = *files->second.arrayValue();
        for (const JSONValue& item : items) {
            if (auto path = item.stringValue()) {
                s.selectedFiles.append(*path);
            }
        }
    }
    // Anything but the manual value, a missing key included, becomes the active one, so the state
    // starts with one of the two known values.
    s.brainConfigType = stringAt(c, QStringLiteral("brainConfigType")) == brainConfigSelectManual
        ? brainConfigSelectManual
        : brainConfigUseActive;
    // The defaults used here (30, 0.7, 2000, 3, 10) repeat the member initialisers in the header.
    // Change both together, or a state made without `load` will differ.
    s.brainMaxContextsCount = CountMirror::of(intAt(c, QStringLiteral("maxContextsCount")).value_or(30));
    float threshold = 0.7f;
    if (auto found = c.find(QStringLiteral("similarityThreshold")); found != c.end()) {
        // Whole numbers are accepted too, so a stored 1 is read as 1.0. Any other kind leaves 0.7,
        // and the test comes before the optional is dereferenced.
        if (found->second.kind() == JSONValue::Kind::Double || found->second.kind() == JSONValue::Kind::Int) {
            threshold = float(*found->second.doubleValue());
        }
    }
    s.similarityThreshold = DecimalMirror::of(threshold);
    s.modeSelected = stringAt(c, QStringLiteral("modeSelected")).value_or(QString());
    s.maxWords = CountMirror::of(intAt(c, QStringLiteral("maxWords")).value_or(2000));
    s.maxArticles = CountMirror::of(intAt(c, QStringLiteral("maxArticles")).value_or(3));
    s.urlPath = stringAt(c, QStringLiteral("urlPath")).value_or(QString());
    s.configInstructions = stringAt(c, QStringLiteral("instructions"))
                               .value_or(stringAt(c, QStringLiteral("instruction")).value_or(QString()));
    s.maxRowsToProcess = CountMirror::of(intAt(c, QStringLiteral("maxRowsToProcess")).value_or(10));
    s.configuredPath = stringAt(c, QStringLiteral("path")).value_or(QString());
    s.configuredPathInput = stringAt(c, QStringLiteral("pathInput")).value_or(QString());
    s.configuredPathOutput = stringAt(c, QStringLiteral("pathOutput")).value_or(QString());
    s.apiURL = stringAt(c, QStringLiteral("url")).value_or(QString());
    s.apiParams = pairsAt(c, QStringLiteral("params")).value_or(QList<KeyValuePair>());
    // A stored empty dictionary counts as the user's choice and stays empty. Only a post action
    // with no headers dictionary gets the default header.
    if (auto headers = pairsAt(c, QStringLiteral("headers"))) {
        s.apiHeaders = *headers;
    } else if (!agent.actions.isEmpty() && agent.actions.first().type == ActionType::post) {
        s.apiHeaders = { defaultContentType };
    }
    s.apiBody = bodyText(c);
    return s;
}

Agent AgentEditorState::save() const
{
    QList<AgentAction> actions = selectedActions;
    // Without a tool or an action there is nowhere to put settings, but the agent's own fields are
    // still saved below.
    if (selectedTool && !actions.isEmpty()) {
        // Taking a non-const reference detaches the copied list from `selectedActions`, so this
        // const method leaves the state unchanged.
        AgentAction& first = actions.first();
        JSONDictionary& c = first.configuration;
        auto put = [&c](const char16_t* key, JSONValue value) {
            c[QString::fromUtf16(key)] = std::move(value);
        };
        // There is no default branch, so a compiler with enum warnings on can point out a new tool
        // that has no case here.
        switch (*selectedTool) {
        case AgentTool::DuzevArizi: {
            put(u"selectedBrainName", JSONValue::string(selectedBrainName));
            // An empty id is not written, and an id already in the configuration is left alone.
            if (!selectedBrainId.isEmpty()) {
                put(u"selectedBrainId", JSONValue::string(selectedBrainId));
            }
            put(u"brainSearchQuery", JSONValue::string(brainSearchQuery));
            JSONArray files;
            for (const QString& path : selectedFiles) {
                files.append(JSONValue::string(path));
            }
            put(u"selectedFiles", JSONValue::array(std::move(files)));
            put(u"brainConfigType", JSONValue::string(brainConfigType));
            put(u"maxContextsCount", JSONValue::integer(brainMaxContextsCount.value));
            // Widening 0.7f gives about 0.69999999, not 0.7, but narrowing that double back to
            // float in `load` restores exactly the same value.
            put(u"similarityThreshold", JSONValue::number(double(similarityThreshold.value)));
            break;
        }
        case AgentTool::webSearch:
            print("Web-search");
            // Only a read action takes these two settings; with another action the configuration
            // is left as it was.
            if (first.type == ActionType::read) {
                put(u"maxArticles", JSONValue::integer(maxArticles.value));
                put(u"urlPath", JSONValue::string(urlPath));
            }
            break;
        case AgentTool::ai:
            put(u"maxWords", JSONValue::integer(maxWords.value));
            break;
        case AgentTool::fileSystem:
            put(u"path", JSONValue::string(configuredPath));
            break;
        case AgentTool::api:
            put(u"url", JSONValue::string(apiURL));
            // Only the parts that fit the request kind are written. Headers typed before switching
            // to get stay in the state but do not reach the saved action.
            if (first.type == ActionType::get) {
                put(u"params", pairsValue(apiParams));
            } else if (first.type == ActionType::post) {
                put(u"headers", pairsValue(apiHeaders));
                put(u"body", bodyValue(apiBody));
            }
            break;
        case AgentTool::diagram:
            print("Diagram");
            put(u"instruction", JSONValue::string(configInstructions));
            break;
        case AgentTool::exportTool:
            put(u"instruction", JSONValue::string(configInstructions));
            break;
        case AgentTool::tone:
            put(u"modeSelected", JSONValue::string(modeSelected));
            break;
        case AgentTool::webFetch:
            print("Web fetch");
            put(u"maxRowsToProcess", JSONValue::integer(maxRowsToProcess.value));
            break;
        case AgentTool::youtube:
            print("YouTube");
            put(u"maxRowsToProcess", JSONValue::integer(maxRowsToProcess.value));
            break;
        case AgentTool::pdfFormFill:
            put(u"pathInput", JSONValue::string(configuredPathInput));
            put(u"pathOutput", JSONValue::string(configuredPathOutput));
            break;
        case AgentTool::audio:
            print("Audio");
            break;
        }
    }
    // Starting from the stored agent keeps its id, by which the storage's `updateAgent` finds the
    // row to replace.
    Agent saved = agent;
    saved.name = trimBlanks(name);
    saved.description = trimBlanks(description);
    saved.instructions = trimBlanks(instructions);
    saved.inputSource = selectedInputSource;
    saved.tool = selectedTool;
    saved.actions = actions;
    return saved;
}

// Each call makes a new random id, so choosing the same kind again gives a different action, not
// the earlier one.
AgentAction AgentEditorState::freshAction(ActionType type)
{
    AgentAction action;
    action.id = QUuid::createUuid();
    action.name = rawValue(type);
    action.type = type;
    action.description = enumDescription(type);
    return action;
}

void AgentEditorState::chooseTool(AgentTool tool)
{
    selectedTool = tool;
    const QList<ActionType> offered = supportedActions(tool);
    // The previous actions go even when the same tool is clicked again, and with them the
    // configuration keys the editor does not know. The state's own settings, such as `urlPath`,
    // remain. If the tool offers no action, the list stays empty and `save` writes no settings.
    selectedActions.clear();
    if (!offered.isEmpty()) {
        selectedActions.append(freshAction(offered.first()));
    }
}

void AgentEditorState::chooseAction(ActionType type)
{
    selectedActions = { freshAction(type) };
    if (selectedTool != AgentTool::api) {
        return;
    }
    // Only empty parts are filled, so parameters or a body the user typed survive switching
    // between get and post.
    if (type == ActionType::get && apiParams.isEmpty()) {
        apiParams = { { QStringLiteral("search"), QStringLiteral("{{input}}") } };
    } else if (type == ActionType::post) {
        if (apiHeaders.isEmpty()) {
            apiHeaders = { defaultContentType };
        }
        if (apiBody.isEmpty()) {
            apiBody = defaultPostBody;
        }
    }
}

void AgentEditorState::chooseBrain(const QString& brainId, const QString& brainName)
{
    // Must be compared before the assignments below, which would make both sides equal. A
    // difference in either id or name counts as another brain; picking the same one again keeps
    // the files.
    if (brainId != selectedBrainId || brainName != selectedBrainName) {
        selectedFiles.clear();
    }
    selectedBrainId = brainId;
    selectedBrainName = brainName;
}

std::optional<ActionType> AgentEditorState::firstActionType() const
{
    if (selectedActions.isEmpty()) {
        return std::nullopt;
    }
    return selectedActions.first().type;
}

bool AgentEditorState::canSave() const
{
    // Trimmed with the function `save` uses, so a name of only spaces and tabs, which would be
    // stored empty, is refused.
    return !trimBlanks(name).isEmpty() && selectedTool.has_value();
}

bool AgentEditorState::isSendablePair(const QString& key, const QString& value)
{
    // Refuses the NUL character as well as both line break characters, since a line break would
    // end a header line early. An empty value passes; an empty key does not.
    auto breaks = [](const QString& text) {
        return text.contains(u'\n') || text.contains(u'\r') || text.contains(QChar(0));
    };
    return !key.isEmpty() && !breaks(key) && !breaks(value);
}

} // namespace corvane
