/*
 * Keeps one in-memory library built from the shipped JSON prompts followed by the user's stored
 * ones, and derives the visible list and the selection from it. Loading, creating, editing,
 * deleting and changing category all end in filterPromptData, which publishes the visible prompts
 * and then hands over to updatePromptData or clearSelection. User prompts are held twice: as store
 * records, which edits and deletions need, and as library entries, which the filter reads. Changes
 * go to the store first, and both copies follow once the save has succeeded.
 */
#include "chat/prompts/PromptLibraryViewModel.h"

#include "foundation/AtomicFile.h"
#include "foundation/DebugLog.h"
#include "foundation/StrictJson.h"
#include "store/ObjectStore.h"

namespace corvane::chat {

namespace {

const QString promptsErrorDomain = QStringLiteral("prompts");
// A library file far past this is no prompt library.
constexpr qint64 maxLibraryFileBytes = 8 * 1024 * 1024;

bool sameId(const std::optional<QUuid>& a, const std::optional<QUuid>& b)
{
    return a == b;
}

} // namespace

// Stops at the first broken entry, so a caller gets either the complete list or an error. Code 1
// marks a root that is not an array, code 2 an identifier that does not parse.
Result<QList<PromptLibraryModel>> decodePromptLibrary(const QByteArray& json)
{
    Result<Json> parsed = parseJson(json);
    if (!parsed) {
        return parsed.error();
    }
    if (!parsed->is_array()) {
        return AppError(promptsErrorDomain, 1, QStringLiteral("The prompt library is not a list."));
    }
    QList<PromptLibraryModel> prompts;
    for (const Json& entry : *parsed) {
        Result<QString> act = requiredString(entry, QStringLiteral("act"));
        Result<QString> prompt = requiredString(entry, QStringLiteral("prompt"));
        Result<QString> category = requiredString(entry, QStringLiteral("category"));
        Result<std::optional<QString>> id = optionalString(entry, QStringLiteral("promptID"));
        // Gathers the four outcomes in a fixed order, so an entry lacking both "act" and
        // "category" reports the "act" error. The error is read from failed results alone; a
        // successful one contributes a null pointer.
        for (const AppError* error : { act ? nullptr : &act.error(), prompt ? nullptr : &prompt.error(),
                 category ? nullptr : &category.error(), id ? nullptr : &id.error() }) {
            if (error) {
                return *error;
            }
        }
        PromptLibraryModel model { *act, *prompt, *category, QUuid::createUuid() };
        if (id->has_value()) {
            // QUuid turns malformed text into the null UUID, so this one test catches bad input,
            // and an all-zero identifier is refused with it.
            const QUuid parsedId(**id);
            if (parsedId.isNull()) {
                return AppError(promptsErrorDomain, 2, QStringLiteral("A prompt's identifier is not a UUID."));
            }
            model.promptID = parsedId;
        }
        prompts.append(model);
    }
    return prompts;
}

// The returned record carries the new identifier, which lets createNewCustomPrompt list the prompt
// without fetching it again.
Result<CustomPrompt> saveUserPrompt(ObjectStore& prompts, const QString& text)
{
    CustomPrompt record;
    record.act = QString();
    record.prompt = text;
    record.category = myPromptsCategory;
    record.customPromptID = QUuid::createUuid();
    prompts.viewContext().insert(record);
    if (Result<void> saved = prompts.save(); !saved) {
        return saved.error();
    }
    return record;
}

// The opening category need not be in the list: the filter takes its text as it stands, and
// selectCategory treats an unlisted name as position 0.
PromptLibraryViewModel::PromptLibraryViewModel(
    ObjectStore& prompts, QString openingCategory, QString resourcePath, QObject* parent)
    : ObservableObject(parent)
    , canChangeIndex(this, true)
    , promptData(this)
    , selectedPrompt(this)
    , selectedPromptText(this)
    , selectedActText(this)
    , searchText(this)
    , m_store(prompts)
    , m_resourcePath(std::move(resourcePath))
    , m_categoriesList { allPromptsCategory, myPromptsCategory, QStringLiteral("Marketing"), QStringLiteral("Sales"),
        QStringLiteral("Customer Service"), QStringLiteral("Productivity") }
    , m_selectedCategory(std::move(openingCategory))
{
    loadPromptData();
}

void PromptLibraryViewModel::setSelectedCategory(const QString& category)
{
    // The category is a plain member, not a Published one, so observers must be told by hand, and
    // before the value changes.
    sendWillChange();
    m_selectedCategory = category;
}

PromptLibraryModel PromptLibraryViewModel::fromRecord(const CustomPrompt& record)
{
    return PromptLibraryModel { record.act.value_or(QString()), record.prompt.value_or(QString()),
        record.category.value_or(QString()), record.customPromptID.value_or(QUuid::createUuid()) };
}

void PromptLibraryViewModel::loadPromptData()
{
    // Emptied first so that a reload does not list every prompt twice. Built-in entries without a
    // "promptID" get new identifiers on each load, so an identifier kept from before a reload may
    // no longer find its prompt.
    m_mainPromptData.clear();
    Result<QByteArray> bytes = readFile(m_resourcePath, maxLibraryFileBytes);
    if (!bytes) {
        print("The built-in prompt library could not be read: ", bytes.error());
    } else if (Result<QList<PromptLibraryModel>> builtIn = decodePromptLibrary(*bytes); !builtIn) {
        print("Error decoding JSON: ", builtIn.error());
    } else {
        m_mainPromptData = *builtIn;
    }
    // The user's own prompts are theirs to see whatever happened to the shipped ones.
    if (std::optional<QList<PromptLibraryModel>> custom = fetchCustomPrompt()) {
        m_mainPromptData.append(*custom);
    }
    filterPromptData(QString());
}

std::optional<QList<PromptLibraryModel>> PromptLibraryViewModel::fetchCustomPrompt()
{
    Result<QList<CustomPrompt>> records = m_store.viewContext().fetch<CustomPrompt>();
    if (!records) {
        print("The user's prompts could not be read: ", records.error());
        return std::nullopt;
    }
    // The records are kept beside the models because the store's update and remove calls take
    // records. A failed fetch returns earlier and leaves the previous records in place.
    m_customPromptData = *records;
    QList<PromptLibraryModel> prompts;
    for (const CustomPrompt& record : m_customPromptData) {
        prompts.append(fromRecord(record));
    }
    return prompts;
}

Result<PromptLibraryModel> PromptLibraryViewModel::createNewCustomPrompt(const QString& text, bool canLoadData)
{
    print("createNewCustomPrompt");
    Result<CustomPrompt> saved = saveUserPrompt(m_store, text);
    if (!saved) {
        print("createNewCustomPrompt ", saved.error());
        return saved.error();
    }
    // Recorded even when `canLoadData` is false, so the prompt can be edited or deleted by
    // identifier at once; it joins the library at the next loadPromptData.
    m_customPromptData.append(*saved);
    const PromptLibraryModel model = fromRecord(*saved);
    if (canLoadData) {
        m_mainPromptData.append(model);
        // Passing the identifier selects the new prompt even if the category hides it: under
        // "Sales" the list shows the sales prompts while the selection is the new "My Prompts"
        // entry. If no prompt is visible, the selection is cleared instead.
        filterPromptData(QString(), model.promptID);
    }
    return model;
}

Result<void> PromptLibraryViewModel::updateCustomPrompt(const PromptLibraryModel& edited)
{
    QList<CustomPrompt> changed;
    for (const CustomPrompt& record : std::as_const(m_customPromptData)) {
        if (sameId(record.customPromptID, edited.promptID)) {
            // Works on a copy so that m_customPromptData still holds the old title and text if the
            // save fails.
            CustomPrompt copy = record;
            copy.prompt = edited.prompt;
            copy.act = edited.act;
            m_store.viewContext().update(copy);
            changed.append(copy);
        }
    }
    if (!changed.isEmpty()) {
        if (Result<void> saved = m_store.save(); !saved) {
            print("The edited prompt was not saved: ", saved.error());
            return saved.error();
        }
        for (CustomPrompt& record : m_customPromptData) {
            if (sameId(record.customPromptID, edited.promptID)) {
                record.prompt = edited.prompt;
                record.act = edited.act;
            }
        }
    }
    // Runs for built-in prompts too. They match no record, so nothing is saved and their edit
    // lasts until the next loadPromptData.
    for (PromptLibraryModel& prompt : m_mainPromptData) {
        if (sameId(prompt.promptID, edited.promptID)) {
            prompt.prompt = edited.prompt;
            prompt.act = edited.act;
        }
    }
    filterPromptData(QString(), edited.promptID);
    return {};
}

Result<void> PromptLibraryViewModel::deleteCustomPrompt(const QUuid& id)
{
    for (const CustomPrompt& record : std::as_const(m_customPromptData)) {
        if (record.customPromptID == id) {
            m_store.viewContext().remove(record);
        }
    }
    if (Result<void> saved = m_store.save(); !saved) {
        print("Error deleting prompt: ", saved.error());
        return saved.error();
    }
    print("Object deleted successfully.");
    // The cached record and the library entry go after the save has succeeded, so the early return
    // above leaves both lists whole.
    m_customPromptData.removeIf([&id](const CustomPrompt& record) { return record.customPromptID == id; });
    const auto listed = std::find_if(m_mainPromptData.cbegin(), m_mainPromptData.cend(),
        [&id](const PromptLibraryModel& prompt) { return prompt.promptID == id; });
    if (listed != m_mainPromptData.cend()) {
        m_mainPromptData.erase(listed);
    }
    // No identifier is passed, so the selection moves to the first prompt still visible, or is
    // cleared when none is left.
    filterPromptData(QString());
    return {};
}

// The category match is looser during a search. With "Sales" selected, a prompt of category "Sales
// Ops" is found by a search for a word in its title or text, but is left out when the search is
// empty. Case is ignored throughout, and an empty selected category filters nothing, just like
// "All".
void PromptLibraryViewModel::filterPromptData(const QString& search, std::optional<QUuid> id)
{
    const QString category = m_selectedCategory.toLower();
    const bool byCategory = !m_selectedCategory.isEmpty() && m_selectedCategory != allPromptsCategory;
    const QString needle = search.toLower();
    QList<PromptLibraryModel> visible;
    for (const PromptLibraryModel& prompt : std::as_const(m_mainPromptData)) {
        const QString own = prompt.category.toLower();
        if (byCategory && !own.contains(category)) {
            continue;
        }
        if (!needle.isEmpty()) {
            if (!prompt.act.toLower().contains(needle) && !prompt.prompt.toLower().contains(needle)) {
                continue;
            }
        } else if (byCategory && own != category) {
            // Without a search the category must be the same name, not merely contain it.
            continue;
        }
        visible.append(prompt);
    }
    // Must be published before the selection is made, because updatePromptData looks up index 0 in
    // this list.
    promptData.set(visible);
    if (visible.isEmpty()) {
        clearSelection();
    } else if (id) {
        updatePromptData(std::nullopt, id);
    } else {
        updatePromptData(0, std::nullopt);
    }
}

void PromptLibraryViewModel::clearSelection()
{
    selectedPromptText.set(QString());
    selectedActText.set(QString());
    selectedPrompt.set(std::nullopt);
}

// A valid index wins over the identifier; an index out of range falls through to it. With neither,
// the selection stays and the working texts are reset to it, which drops unsaved typing.
void PromptLibraryViewModel::updatePromptData(std::optional<int> index, std::optional<QUuid> id)
{
    const QList<PromptLibraryModel>& visible = promptData.get();
    if (index && *index >= 0 && *index < visible.size()) {
        selectedPrompt.set(visible.at(*index));
    } else if (id) {
        const auto found = std::find_if(m_mainPromptData.cbegin(), m_mainPromptData.cend(),
            [&id](const PromptLibraryModel& prompt) { return prompt.promptID == id; });
        // An identifier the library does not hold deselects, and both working texts then become
        // empty.
        selectedPrompt.set(found != m_mainPromptData.cend() ? std::optional(*found) : std::nullopt);
    }
    const std::optional<PromptLibraryModel>& selected = selectedPrompt.get();
    selectedPromptText.set(selected ? selected->prompt : QString());
    selectedActText.set(selected ? selected->act : QString());
    canChangeIndex.set(true);
}

void PromptLibraryViewModel::selectCategory(bool onLeft)
{
    const qsizetype count = m_categoriesList.size();
    // A category missing from the list gives -1, raised here to 0. From there a step right leads
    // to position 1, and a step left wraps to the last of the six, position 5.
    qsizetype position = std::max<qsizetype>(0, m_categoriesList.indexOf(m_selectedCategory));
    position += onLeft ? -1 : 1;
    if (position < 0) {
        position = count - 1;
    } else if (position >= count) {
        position = 0;
    }
    setSelectedCategory(m_categoriesList.at(position));
    filterPromptData(QString());
    searchText.set(QString());
}

} // namespace corvane::chat

#include "moc_PromptLibraryViewModel.cpp"
