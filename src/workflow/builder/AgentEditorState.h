#pragma once

#include "workflow/WorkflowModel.h"
#include "workflow/builder/BuilderNumbers.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace corvane {

/// One query parameter or header of an API agent, as the editor lists it.
struct KeyValuePair
{
    QString key;
    QString value;
    bool operator==(const KeyValuePair&) const = default;
};

/// What the agent editor edits: the agent's own fields and the settings kept in its first action's
/// configuration, read once when the editor opens and written back by `save()` under the keys the
/// workflow tools read. Each number is edited as text (see `CountMirror`).
struct AgentEditorState
{
    static inline const QString brainConfigUseActive = QStringLiteral("Use Active");
    static inline const QString brainConfigSelectManual = QStringLiteral("Select Manual");
    static inline const QString defaultPostBody = QStringLiteral("{\n    \"name\": \"{{input}}\"\n}");

    /// The stored agent: the source of the fields `save()` keeps.
    Agent agent;

    QString name;
    QString description;
    QString instructions;
    std::optional<AgentTool> selectedTool;
    AgentInputSource selectedInputSource = AgentInputSource::initial;
    QList<AgentAction> selectedActions;

    QString selectedBrainName;
    /// The brain chosen in the picker; empty until one is chosen there.
    QString selectedBrainId;
    QString brainSearchQuery = QStringLiteral("{{input}}");
    QStringList selectedFiles;
    QString brainConfigType = brainConfigUseActive;
    CountMirror brainMaxContextsCount = CountMirror::of(30);
    DecimalMirror similarityThreshold = DecimalMirror::of(0.7f);
    QString modeSelected;
    CountMirror maxWords = CountMirror::of(2000);
    CountMirror maxArticles = CountMirror::of(3);
    QString urlPath;
    QString configInstructions;
    CountMirror maxRowsToProcess = CountMirror::of(10);
    QString configuredPath;
    QString configuredPathInput;
    QString configuredPathOutput;
    QString apiURL;
    QList<KeyValuePair> apiParams;
    QList<KeyValuePair> apiHeaders;
    QString apiBody;

    /// The state of an editor opened on `agent`; `brainName` is the brain a brain agent uses when
    /// its configuration names none.
    static AgentEditorState load(const Agent& agent, const QString& brainName);

    /// The agent rebuilt from the state. Only the first action is rewritten (the tool's keys written
    /// into it, its other keys kept); further actions and every field the editor does not show stay
    /// as stored. Names and texts lose surrounding blanks and tabs, never line breaks.
    Agent save() const;

    /// A new action of this kind with an empty configuration.
    static AgentAction freshAction(ActionType type);

    /// A tool card was clicked: the tool, with one fresh action of its first kind.
    void chooseTool(AgentTool tool);
    /// An action button was clicked: one fresh action of that kind; an API action also fills its
    /// empty request parts with the defaults.
    void chooseAction(ActionType type);
    /// The picker chose another brain: files of the brain chosen before no longer apply.
    void chooseBrain(const QString& brainId, const QString& brainName);

    std::optional<ActionType> firstActionType() const;
    /// "Save Changes" is offered: a name that is not blank, and a tool.
    bool canSave() const;

    /// A key and value the API tool can send: the key not empty, neither holding a line break.
    static bool isSendablePair(const QString& key, const QString& value);
};

/// Spaces and tabs removed from both ends; line breaks stay.
QString trimBlanks(const QString& text);

} // namespace corvane
