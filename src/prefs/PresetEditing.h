#pragma once

#include "foundation/Result.h"
#include "platform/DesktopSearchIndex.h"
#include "store/Entities.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace corvane {

class StoreContext;

/// The rules of the presets manager.
namespace presetRules {

inline const QString newTitle = QStringLiteral("NEW");
inline const QString newInstruction = QStringLiteral("Write a blog post on TITLE");
/// The desktop-search domain of the user's presets (shared with the built-in ones).
inline const QString& searchDomain = presetSearchDomain;

/// Present and nothing left once white space and line breaks are trimmed from both ends.
bool isPresentAndEmpty(const std::optional<QString>& text);
/// "Fill it for me" needs an instruction with text, or none at all.
bool canFill(const PresetData& preset);
/// "Save preset" refuses a present empty title or a present empty instruction.
bool canSave(const PresetData& preset);
/// The few-shot request that asks the model for an output format for `instruction`, the program's
/// words in it marked as its own (`programText::ours`).
QString fillPrompt(const QString& instruction);

} // namespace presetRules

/// The presets manager's edits: one draft per preset, each committed on its own by `save`, so
/// saving one preset never stores another's half-made edits; `rollback` drops every draft (the
/// window closed). A new preset is stored at once with the defaults. Every stored change updates the
/// desktop-search entry of the preset's title. Titles are the only search key, so presets with one
/// title share one entry. GUI thread (the store's view context).
class PresetEditing
{
public:
    PresetEditing(StoreContext& context, DesktopSearchIndex& index);

    /// Every stored preset, in store order. A failed read keeps the last list and is returned.
    Result<QList<PresetData>> reload();
    const QList<PresetData>& stored() const { return m_stored; }
    /// The preset as the window shows it: its draft when edited, else as stored.
    std::optional<PresetData> shown(const QUuid& id) const;
    bool hasDraft(const QUuid& id) const { return m_drafts.contains(id); }

    /// Stores a new preset ("NEW", "Write a blog post on TITLE", no format, `language`) and indexes it.
    Result<PresetData> create(const QString& language);

    void setTitle(const QUuid& id, const QString& title);
    void setInstruction(const QUuid& id, const QString& instruction);
    void setFormat(const QUuid& id, const QString& format);

    /// Stores this preset's draft alone when its rules hold; the draft ends and the preset is
    /// indexed under its title. A refusal or a failed save stores nothing and keeps the draft.
    Result<PresetData> save(const QUuid& id);
    /// Deletes the stored preset and its search entry (when it has a title); its draft ends.
    Result<void> remove(const QUuid& id);
    /// Drops every unsaved edit.
    void rollback() { m_drafts.clear(); }

private:
    PresetData& draftOf(const QUuid& id);

    StoreContext* m_context;
    DesktopSearchIndex* m_index;
    QList<PresetData> m_stored;
    QHash<QUuid, PresetData> m_drafts;
};

inline const QString presetEditingErrorDomain = QStringLiteral("presets");

enum class PresetEditingError
{
    unknownPreset = 1,
    breaksRules = 2,
};

} // namespace corvane
