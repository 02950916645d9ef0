#pragma once

#include "ai/factory/ModelLists.h"
#include "foundation/Observable.h"
#include "foundation/Result.h"
#include "prefs/PreferencesServices.h"
#include "store/Entities.h"
#include "store/SnippetDraft.h"

#include <QSet>

#include <optional>

namespace corvane {

/// The snippets behind the snippets pane, its sheet, editor and pickers: the stored list and one
/// draft being edited. Reading never deletes: snippets that share a title are all kept and the later
/// ones flagged. Edits go to the draft, which reaches the store only through `save()`; closing
/// without saving keeps nothing. A rename moves the snippet's shortcut; a delete resets it.
/// GUI thread; cheap to make (one per pane drawn).
class SnippetsViewModel : public ObservableObject
{
    Q_OBJECT
public:
    static inline const QString none = QStringLiteral("-None-");

    explicit SnippetsViewModel(
        PreferencesServices services, std::optional<QUuid> snippetID = std::nullopt, QObject* parent = nullptr);

    /// The stored snippets with a title, in store order (views sort them).
    Published<QList<SnippetItem>> snippetItem { this };
    /// Stored snippets whose title an earlier one already has.
    Published<QSet<QUuid>> duplicates { this };
    /// The draft being edited; none while nothing is.
    Published<std::optional<SnippetItem>> selectedSnippetItem { this };
    /// Whether the name being typed may become the snippet's title.
    Published<bool> canSave { this, true };
    /// The last save failed.
    Published<bool> myError { this, false };
    /// The sheet should be shown (a snippet was opened by id).
    Published<bool> showAddSnippetView { this, false };

    /// Reads the stored snippets again.
    void snippetsFetch();
    /// Starts a new snippet; nothing is stored.
    void addNewSnippets();
    /// Starts editing a copy of a stored snippet.
    void selectSnippetItem(const SnippetItem& value);
    /// Opens the snippet with this id (`SnippetItem::id`); false when none has it.
    bool selecteTheSnippetItem(const QUuid& id);
    /// Drops the draft.
    void cancel();
    bool isNew() const { return m_draft && m_draft->isNew(); }

    /// Sets `canSave`: false for a blank name or one another snippet has (letter case ignored).
    void duplicateCheck(const QString& candidate);

    void setTitle(const QString& title);
    void setInstruction(const QString& instruction);
    /// Stored only when 0 ≤ value ≤ 1.
    bool setTemperature(double value);
    void setModelPreference(const ModelPreference& preference);
    /// `none` (or empty) clears the brain; otherwise the brain's name, which the snippet keeps as
    /// the brain's id (a name no brain has is kept as typed).
    void setBrain(const QString& brain);
    /// `none` (or empty) clears the tone.
    void setTone(const QString& tone);
    void setNewWindow(bool on);
    void setInReply(bool on);
    void setPreText(bool on);

    /// "-None-" then the stored brains' names in name order, without the automatic ones ("xauto…").
    QStringList getBrainState() const;
    /// "-None-", the built-in tones, then the user's tones in store order.
    QStringList getToneState() const;
    /// "provider (model)" of the draft's model, else of the snippet feature's choice; "" without one.
    QString getModelPrefName() const;
    /// What a picker shows for "brain" (the brain's name) or "tone"; "-None-" when none is set.
    QString getSelectedValue(const QString& kind) const;
    static std::optional<QString> getSnippetShortcutName(const SnippetItem& item);
    /// The models a snippet may run with, by provider, without the ones the user unticked.
    ModelsByProvider modelChoices() const;
    const PreferencesServices& services() const { return m_services; }

    /// Stores the draft. A blank or taken title is refused (the draft stays); on success the
    /// shortcut follows a rename, the menus are rebuilt and the draft ends.
    Result<SnippetItem> save();
    /// Deletes a stored snippet, resets its shortcut, rebuilds the menus; a draft of it ends.
    Result<void> deleteSnippetItem(const QUuid& objectId);

private:
    void publishDraft();
    std::optional<BrainItemNew> brainNamed(const QString& name) const;
    /// The name of the brain a snippet keeps by id; an old snippet's stored name as it is.
    QString brainShownFor(const QString& stored) const;

    PreferencesServices m_services;
    std::optional<SnippetDraft> m_draft;
};

} // namespace corvane
