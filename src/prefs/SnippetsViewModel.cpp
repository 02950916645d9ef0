/*
 * Backs snippet editing with a published list of the stored, titled snippets and one private
 * draft. Opening a snippet or starting a new one sets the draft; the setters change it and publish
 * it again so that views follow. Saving commits the draft, moves the shortcut on a rename, ends
 * the draft, has the menus rebuilt and fetches the list again. The list is a snapshot that title
 * checks, opening and deleting search, while the brain and tone pickers read the store on each
 * call.
 */
#include "prefs/SnippetsViewModel.h"

#include "ai/factory/FeatureModelStorage.h"
#include "foundation/DebugLog.h"
#include "prefs/TitleOrder.h"
#include "store/ObjectStore.h"
#include "store/StoreContext.h"

namespace corvane {

// The id is compared with the snippet's own `id`, not its objectId. An unknown id leaves the list
// filled, no draft and the sheet flag down.
SnippetsViewModel::SnippetsViewModel(PreferencesServices services, std::optional<QUuid> snippetID, QObject* parent)
    : ObservableObject(parent)
    , m_services(std::move(services))
{
    snippetsFetch();
    if (snippetID && selecteTheSnippetItem(*snippetID)) {
        showAddSnippetView.set(true);
    }
}

// A failed read returns before anything is published, so views keep the previous list and flags.
// Titles are compared exactly: of "A", "B", "A" all three are listed and the third one's objectId
// is flagged, while "a" beside "A" is not.
void SnippetsViewModel::snippetsFetch()
{
    Result<QList<SnippetItem>> fetched = m_services.store.viewContext().fetch<SnippetItem>();
    if (!fetched) {
        print("Snippets could not be read: ", fetched.error());
        return;
    }
    QList<SnippetItem> titled;
    QSet<QUuid> repeated;
    QSet<QString> seen;
    for (const SnippetItem& item : *fetched) {
        const QString title = item.title.value_or(QString());
        // Untitled snippets stay out of the list, so opening and deleting, which search it, do not
        // find them.
        if (title.isEmpty()) {
            continue;
        }
        // Kept, never deleted: the user decides which of two alike to remove.
        if (seen.contains(title)) {
            repeated.insert(item.objectId);
        }
        seen.insert(title);
        titled.append(item);
    }
    snippetItem.set(titled);
    duplicates.set(repeated);
}

// Must follow each change to m_draft, because views see only this published copy of its item.
void SnippetsViewModel::publishDraft()
{
    selectedSnippetItem.set(m_draft ? std::optional<SnippetItem>(m_draft->item) : std::nullopt);
}

void SnippetsViewModel::addNewSnippets()
{
    m_draft = SnippetDraft::makeNew();
    canSave.set(false);
    publishDraft();
}

void SnippetsViewModel::selectSnippetItem(const SnippetItem& value)
{
    m_draft = SnippetDraft(value);
    // The stored title counts as acceptable until another is typed; this also clears a false left
    // by an earlier draft.
    canSave.set(true);
    publishDraft();
}

bool SnippetsViewModel::selecteTheSnippetItem(const QUuid& id)
{
    // Fetches first so that a snippet stored since the last read is found. selectSnippetItem()
    // changes the draft and leaves the list being looped over alone.
    snippetsFetch();
    for (const SnippetItem& item : snippetItem.get()) {
        if (item.id && *item.id == id) {
            selectSnippetItem(item);
            return true;
        }
    }
    return false;
}

void SnippetsViewModel::cancel()
{
    m_draft.reset();
    publishDraft();
}

// Tests the name on a copy, so the draft and its published value stay as they are. The copy starts
// from the current draft to keep what that holds about its stored snippet; with no draft the name
// is judged as a new snippet's.
void SnippetsViewModel::duplicateCheck(const QString& candidate)
{
    SnippetItem probe = m_draft ? m_draft->item : SnippetItem();
    probe.title = candidate;
    SnippetDraft check = m_draft ? *m_draft : SnippetDraft::makeNew();
    check.item = probe;
    canSave.set(!check.titleProblem(snippetItem.get()).has_value());
}

void SnippetsViewModel::setTitle(const QString& title)
{
    if (m_draft) {
        m_draft->item.title = title;
        publishDraft();
    }
    duplicateCheck(title);
}

void SnippetsViewModel::setInstruction(const QString& instruction)
{
    if (m_draft) {
        m_draft->item.instruction = instruction;
        publishDraft();
    }
}

bool SnippetsViewModel::setTemperature(double value)
{
    // The negated range test also refuses NaN, which fails both comparisons; 0 and 1 themselves
    // are accepted.
    if (!m_draft || !(value >= 0.0 && value <= 1.0)) {
        return false;
    }
    m_draft->item.snippetTemp = value;
    publishDraft();
    return true;
}

void SnippetsViewModel::setModelPreference(const ModelPreference& preference)
{
    if (m_draft) {
        m_draft->item.modelPreference = preference;
        publishDraft();
    }
}

void SnippetsViewModel::setBrain(const QString& brain)
{
    if (!m_draft) {
        return;
    }
    if (brain.isEmpty() || brain == none) {
        m_draft->item.brain = std::nullopt;
    } else {
        // Kept by id, so a renamed brain stays the snippet's; a name no brain has is kept as it is.
        const std::optional<BrainItemNew> chosen = brainNamed(brain);
        // A brain without a brainId is kept by name as well. brainShownFor() tells the two forms
        // apart by whether the text parses as a UUID.
        m_draft->item.brain = chosen && chosen->brainId ? chosen->brainId->toString(QUuid::WithoutBraces) : brain;
    }
    publishDraft();
}

// The match is exact, and the first in store order wins. A failed read counts as no brains.
std::optional<BrainItemNew> SnippetsViewModel::brainNamed(const QString& name) const
{
    for (const BrainItemNew& brain :
        m_services.store.viewContext().fetch<BrainItemNew>().valueOr(QList<BrainItemNew>())) {
        if (brain.name == name) {
            return brain;
        }
    }
    return std::nullopt;
}

QString SnippetsViewModel::brainShownFor(const QString& stored) const
{
    // Text that is not a UUID parses to a null one, so "Work" is shown as stored. An id that no
    // brain has is returned as its own text.
    const QUuid id(stored);
    if (id.isNull()) {
        // Snippets saved before brains were kept by id hold the brain's name.
        return stored;
    }
    for (const BrainItemNew& brain :
        m_services.store.viewContext().fetch<BrainItemNew>().valueOr(QList<BrainItemNew>())) {
        if (brain.brainId == id) {
            return brain.name.value_or(stored);
        }
    }
    return stored;
}

void SnippetsViewModel::setTone(const QString& tone)
{
    if (m_draft) {
        // Unlike a brain, a tone is kept by its title.
        m_draft->item.tone = tone.isEmpty() || tone == none ? std::nullopt : std::optional<QString>(tone);
        publishDraft();
    }
}

void SnippetsViewModel::setNewWindow(bool on)
{
    if (m_draft) {
        m_draft->item.newWindow = on;
        publishDraft();
    }
}

void SnippetsViewModel::setInReply(bool on)
{
    if (m_draft) {
        m_draft->item.isReply = on;
        publishDraft();
    }
}

void SnippetsViewModel::setPreText(bool on)
{
    if (m_draft) {
        m_draft->item.preserveText = on;
        publishDraft();
    }
}

QStringList SnippetsViewModel::getBrainState() const
{
    QStringList names;
    for (const BrainItemNew& brain :
        m_services.store.viewContext().fetch<BrainItemNew>().valueOr(QList<BrainItemNew>())) {
        const QString name = brain.name.value_or(QString());
        if (!name.isEmpty() && !name.startsWith(u"xauto")) {
            names.append(name);
        }
    }
    // Sorted before `none` is added, so that entry stays first whatever the names are.
    names = sortedTitles(names);
    names.prepend(none);
    return names;
}

QStringList SnippetsViewModel::getToneState() const
{
    QStringList tones { none, QStringLiteral("Professional"), QStringLiteral("Casual"), QStringLiteral("Friendly") };
    for (const ToneItem& tone : m_services.store.viewContext().fetch<ToneItem>().valueOr(QList<ToneItem>())) {
        if (tone.title && !tone.title->isEmpty()) {
            tones.append(*tone.title);
        }
    }
    return tones;
}

// The feature-wide choice is looked up only when there is no draft or the draft has no model.
// Provider "P" with model "m" gives "P (m)".
QString SnippetsViewModel::getModelPrefName() const
{
    std::optional<ModelPreference> preference = m_draft ? m_draft->item.modelPreference : std::nullopt;
    if (!preference) {
        FeatureModelStorage storage(m_services.synced, &m_services.defaults, m_services.tovaloEdition);
        preference = storage.getDefaultSnippetModel();
    }
    if (preference->provider.isEmpty()) {
        return {};
    }
    return preference->provider + QStringLiteral(" (") + preference->model + u')';
}

QString SnippetsViewModel::getSelectedValue(const QString& kind) const
{
    if (!m_draft) {
        return none;
    }
    if (kind == u"brain") {
        const std::optional<QString>& brain = m_draft->item.brain;
        return brain && !brain->isEmpty() ? brainShownFor(*brain) : none;
    }
    // A kind other than "brain" or "tone" gives an empty optional and so shows `none`. The const
    // reference keeps the conditional's temporary alive to the end of the function.
    const std::optional<QString>& value = kind == u"tone" ? m_draft->item.tone : std::optional<QString>();
    return value && !value->isEmpty() ? *value : none;
}

std::optional<QString> SnippetsViewModel::getSnippetShortcutName(const SnippetItem& item)
{
    if (!item.title) {
        return std::nullopt;
    }
    return snippetTitles::shortcutName(*item.title);
}

ModelsByProvider SnippetsViewModel::modelChoices() const
{
    return modelLists::getAllSaveModels(visibleModelSources(m_services), ModelType::allModel);
}

Result<SnippetItem> SnippetsViewModel::save()
{
    if (!m_draft) {
        return AppError(snippetDraftErrorDomain, 0, QStringLiteral("No snippet is being edited."));
    }
    // Read before the commit, because the draft is reset below and the rename needs the title the
    // shortcut was filed under.
    const std::optional<QString> previousTitle = m_draft->storedTitle();
    Result<SnippetItem> saved = m_draft->commit(m_services.store.viewContext());
    // Set on both outcomes, so a successful save clears an earlier error.
    myError.set(!saved);
    if (!saved) {
        print("Snippet not saved: ", saved.error().code());
        return saved;
    }
    const QString title = saved->title.value_or(QString());
    if (previousTitle && !previousTitle->isEmpty() && *previousTitle != title) {
        m_services.shortcuts.rename(snippetTitles::shortcutName(*previousTitle), snippetTitles::shortcutName(title));
    }
    print("Snippet saved: ", saved->objectId.toString(QUuid::WithoutBraces));
    m_draft.reset();
    publishDraft();
    m_services.shell.rebuildSnippets();
    snippetsFetch();
    return saved;
}

// An objectId that is not in the published list counts as success, with nothing done.
Result<void> SnippetsViewModel::deleteSnippetItem(const QUuid& objectId)
{
    std::optional<SnippetItem> stored;
    for (const SnippetItem& item : snippetItem.get()) {
        if (item.objectId == objectId) {
            stored = item;
        }
    }
    if (!stored) {
        return {};
    }
    StoreContext& context = m_services.store.viewContext();
    context.remove(*stored);
    // A failed save returns before the shortcut, menus, list or draft are touched.
    if (Result<void> removed = context.save(); !removed) {
        context.rollback();
        print("Error on deleting: ", removed.error().code());
        return removed;
    }
    // Another snippet of the same title keeps the shortcut they shared.
    bool titleStillUsed = false;
    // The list still holds the deleted snippet until the fetch at the end, so the objectId test
    // keeps it from counting as a user of its own title.
    for (const SnippetItem& item : snippetItem.get()) {
        titleStillUsed = titleStillUsed || (item.objectId != objectId && item.title == stored->title);
    }
    if (stored->title && !titleStillUsed) {
        m_services.shortcuts.reset(snippetTitles::shortcutName(*stored->title));
    }
    print("Snippet deleted: ", objectId.toString(QUuid::WithoutBraces));
    // A draft of another snippet goes on; only one of the deleted snippet ends.
    if (m_draft && m_draft->item.objectId == objectId) {
        m_draft.reset();
        publishDraft();
    }
    m_services.shell.rebuildSnippets();
    snippetsFetch();
    return {};
}

} // namespace corvane

#include "moc_SnippetsViewModel.cpp"
