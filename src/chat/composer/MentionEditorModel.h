#pragma once

#include "chat/composer/ComposerTypes.h"
#include "foundation/Observable.h"

#include <QUrl>

#include <QCoro/QCoroTask>

#include <memory>

namespace corvane::chat {

class WorkflowLookup;

/// The widget-free side of the mention editor: after each edit it reads the text's last "@",
/// looks up matching workflows, keeps the suggestion list and its highlight, and keeps `names`
/// (the mentioned items) in step with the mentions in the text. GUI thread only.
///
/// Lookups finish in any order; only the newest one's result is shown, and none after the list
/// was closed (Escape, a choice, a text without a query).
class MentionEditorModel : public ObservableObject
{
    Q_OBJECT
public:
    explicit MentionEditorModel(std::shared_ptr<WorkflowLookup> lookup, QObject* parent = nullptr);

    /// The open suggestion lists by group; the list shows while any has an item.
    Published<SuggestionGroups> suggestedNames;
    /// The highlighted row of `allSuggestions`.
    Published<int> selectedSuggestionIndex;
    /// The items mentioned in the text, in the order they were chosen.
    Published<QList<TaggedName>> names;

    const QList<TaggedName>& allSuggestions() const { return m_allSuggestions; }
    bool isOpen() const { return hasSuggestions(suggestedNames.get()); }

    /// The text check after an edit: `text` is the plain text, `tokenNames` the names of its
    /// intact mention runs. A text equal to the last one checked changes nothing.
    void processText(const QString& text, const QStringList& tokenNames);
    /// Moves the highlight, staying on the first and last rows.
    void moveHighlight(int delta);
    /// Escape: closes the list.
    void dismiss();
    /// The highlighted item, when the list has one there.
    std::optional<TaggedName> highlighted() const;
    /// An item was inserted into the text as a mention: it joins `names` and the list closes.
    void chosen(const TaggedName& item);
    /// The editor went away: the list closes and late lookups are dropped.
    void close();

Q_SIGNALS:
    /// A lookup finished and its result is shown (for tests and the panel's redraw).
    void lookupApplied();

private:
    QCoro::Task<void> lookUp(QString query, quint64 generation);
    void clearSuggestions();

    std::shared_ptr<WorkflowLookup> m_lookup;
    QList<TaggedName> m_allSuggestions;
    QString m_lastProcessedText;
    quint64 m_generation = 0;
};

/// The chat screen's state that the composer reads and writes beside the chat session: text handed
/// in by other views, the editor's rebuild trigger, the font size, the panels' focus flags, the
/// assistant's waiting card and the files attached to the next message. One per chat window, shared
/// by the screen's views. GUI thread only.
class ComposerSessionState : public ObservableObject
{
    Q_OBJECT
public:
    explicit ComposerSessionState(QObject* parent = nullptr);

    /// Text another view puts into the composer; the composer takes a non-empty value and empties it.
    Published<QString> inputMessage;
    /// A new value rebuilds the composer's editor with fresh state.
    Published<QUuid> refreshChatEditor;
    /// The chat text size in points.
    Published<int> fontSize;
    Published<bool> systemMessageOpen;
    Published<bool> isSystemMessageBeingEdited;
    Published<bool> isModelPopoverPresented;
    Published<bool> isTemperatureFieldFocused;
    Published<bool> isSearchFieldFocused;
    /// The assistant card that waits for a choice.
    Published<std::optional<ComposerChoiceCard>> activeChoiceAsk;
    /// The slot the assistant asks the user to fill ("confirmation" for a yes or no).
    Published<std::optional<QString>> assistantPendingSlotKey;
    /// Files attached to the next message.
    Published<QStringList> droppedFiles;
    /// Attaches the files of this computer among `urls` to the next message, each once.
    void attachFiles(const QList<QUrl>& urls);
    /// The side panels: the chat settings and the knowledge base (never both open from the composer).
    Published<bool> showChatSettingsView;
    Published<bool> isKnowledgeBaseVisible;
};

} // namespace corvane::chat
