#pragma once

#include "ai/tools/ToolTypes.h"

#include <QString>

#include <optional>
#include <vector>

namespace corvane {

/// What the tool-calling layer reads of an agent tool: its unique name, the description shown to
/// the model and the human-readable input description (a JSON-like object whose values describe
/// the fields, often followed by examples). A tool may give a ready JSON schema instead.
struct ToolDescriptor
{
    QString name;
    QString description;
    QString inputSchema;
    std::optional<ToolDefinition::JSONSchema> jsonSchema;
};

/// Turns agent tools into tool definitions for native tool calling: field names are read out of
/// the input description, each field's type and whether it is required are inferred from the
/// wording of its description, and a built-in schema per tool name stands in when the text yields
/// no field. The first definition built for a name is kept for the rest of the process (until
/// `clearCache`); the cache is guarded, so conversions may run on any thread.
namespace JSONSchemaConverter {

ToolDefinition convert(const ToolDescriptor& tool);
std::vector<ToolDefinition> convertAll(const std::vector<ToolDescriptor>& tools);
void clearCache();

struct ParsedProperty
{
    QString type;
    QString description;
    bool required = false;
};

/// The type a description states in a parenthesis wins; otherwise its words tell it, an array's
/// words before a count's, so that the model is asked for a value the tool reads.
ParsedProperty parsePropertyDescription(const QString& text);
ToolDefinition::JSONSchema parseHumanReadableSchema(const QString& text, const QString& toolName);
ToolDefinition::JSONSchema getDefaultSchema(const QString& toolName);

} // namespace JSONSchemaConverter

} // namespace corvane
