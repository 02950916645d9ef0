/*
 * Keeps the mention suggestions in step with the edited text and holds the state the composer
 * shares with its screen. An edit goes through processText, which starts an asynchronous lookup or
 * clears the list; the result is published only if the generation counter still has the value the
 * lookup was started with. Edits, choices and closing raise that counter, so a late answer cannot
 * reopen the list.
 */
#include "chat/composer/MentionEditorModel.h"

#include "chat/composer/MentionText.h"
#include "chat/composer/WorkflowLookup.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"

#include <QPointer>

#include <algorithm>

namespace corvane::chat {

MentionEditorModel::MentionEditorModel(std::shared_ptr<WorkflowLookup> lookup, QObject* parent)
    : ObservableObject(parent)
    , suggestedNames(this)
    , selectedSuggestionIndex(this, 0)
    , names(this)
    , m_lookup(std::move(lookup))
{ }

void MentionEditorModel::processText(const QString& text, const QStringList& tokenNames)
{
    if (text == m_lastProcessedText) {
        return;
    }
    m_lastProcessedText = text;
    // Whatever is still on its way answers an older text.
    ++m_generation;
    if (std::optional<MentionQuery> query = mentionQuery(text); query && m_lookup) {
        // The lookup carries the generation just raised. The previous suggestions stay up until
        // its result replaces them.
        detach(lookUp(query->query, m_generation), QStringLiteral("Workflow suggestions"));
    } else {
        clearSuggestions();
    }
    names.set(namesInText(names.get(), text, tokenNames));
}

// The parameters are taken by value because the coroutine outlives the call that started it.
QCoro::Task<void> MentionEditorModel::lookUp(QString query, quint64 generation)
{
    QPointer<MentionEditorModel> self(this);
    // This copy keeps the lookup object alive across the suspension, even if the model is
    // destroyed meanwhile.
    std::shared_ptr<WorkflowLookup> lookup = m_lookup;
    auto finding = lookup->find(query);
    Result<QList<TaggedName>> found = co_await std::move(finding);
    // The pointer is tested first, since the model may be gone after the wait and its counter
    // could not be read.
    if (!self || generation != self->m_generation) {
        co_return;
    }
    if (!found) {
        print(QStringLiteral("Workflow lookup failed"), found.error().message());
    }
    SuggestionGroups groups;
    // A failed lookup is stored as an empty list, so it closes the suggestions like a search
    // without matches.
    groups.insert(workflowsGroupTitle, found ? *found : QList<TaggedName> {});
    // The flat list is filled before the groups are published, so whoever reacts to the change
    // finds both in agreement.
    self->m_allSuggestions = flattenSuggestions(groups);
    self->suggestedNames.set(std::move(groups));
    Q_EMIT self->lookupApplied();
}

void MentionEditorModel::clearSuggestions()
{
    m_allSuggestions.clear();
    suggestedNames.set({});
}

void MentionEditorModel::moveHighlight(int delta)
{
    const int last = int(m_allSuggestions.size()) - 1;
    // An empty list makes last -1; raising the upper bound to 0 keeps std::clamp valid, as its
    // bounds must not cross. With three rows, moving down from index 2 stays at 2.
    selectedSuggestionIndex.set(std::clamp(selectedSuggestionIndex.get() + delta, 0, std::max(last, 0)));
}

void MentionEditorModel::dismiss()
{
    // The last processed text is kept, so checking the same text again does not reopen the list.
    ++m_generation;
    clearSuggestions();
    selectedSuggestionIndex.set(0);
}

std::optional<TaggedName> MentionEditorModel::highlighted() const
{
    const int index = selectedSuggestionIndex.get();
    if (index < 0 || index >= m_allSuggestions.size()) {
        return std::nullopt;
    }
    return m_allSuggestions.at(index);
}

void MentionEditorModel::chosen(const TaggedName& item)
{
    print(QStringLiteral("INserting name"));
    ++m_generation;
    names.update([&item](QList<TaggedName>& list) { list << item; });
    suggestedNames.set({});
}

void MentionEditorModel::close()
{
    print(QStringLiteral("Setting panel inactive"));
    ++m_generation;
    clearSuggestions();
}

ComposerSessionState::ComposerSessionState(QObject* parent)
    : ObservableObject(parent)
    , inputMessage(this)
    , refreshChatEditor(this, QUuid::createUuid())
    , fontSize(this, 14)
    , systemMessageOpen(this, false)
    , isSystemMessageBeingEdited(this, false)
    , isModelPopoverPresented(this, false)
    , isTemperatureFieldFocused(this, false)
    , isSearchFieldFocused(this, false)
    , activeChoiceAsk(this)
    , assistantPendingSlotKey(this)
    , droppedFiles(this)
    , showChatSettingsView(this, false)
    , isKnowledgeBaseVisible(this, false)
{ }

void ComposerSessionState::attachFiles(const QList<QUrl>& urls)
{
    droppedFiles.update([&urls](QStringList& files) {
        for (const QUrl& url : urls) {
            // The test sees files added earlier in this loop, so a path given twice in one call is
            // also attached once.
            if (url.isLocalFile() && !files.contains(url.toLocalFile())) {
                files.append(url.toLocalFile());
            }
        }
    });
}

} // namespace corvane::chat

#include "moc_MentionEditorModel.cpp"
