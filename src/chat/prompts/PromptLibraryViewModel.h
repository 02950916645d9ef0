#pragma once

#include "foundation/Observable.h"
#include "foundation/Result.h"
#include "store/Entities.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace corvane {
class ObjectStore;
}

namespace corvane::chat {

/// The category the user's own prompts carry, and the one that shows them.
inline const QString myPromptsCategory = QStringLiteral("My Prompts");
/// The category that filters nothing.
inline const QString allPromptsCategory = QStringLiteral("All");
/// The built-in prompts shipped inside the program.
inline const QString promptLibraryResource = QStringLiteral(":/prompts/PromptLibrary.json");

/// One prompt of the library: its title (`act`), its text, its category and the identifier it is
/// selected, edited and deleted by.
struct PromptLibraryModel
{
    QString act;
    QString prompt;
    QString category;
    std::optional<QUuid> promptID = QUuid::createUuid();

    bool operator==(const PromptLibraryModel&) const = default;
};

/// The built-in prompts of a library file: an array of objects with the texts "act", "prompt"
/// and "category" and an optional "promptID" (a UUID); an entry without one gets a fresh one.
/// Any entry that breaks these rules fails the whole file.
Result<QList<PromptLibraryModel>> decodePromptLibrary(const QByteArray& json);

/// Stores a new user prompt with the text, an empty title, a fresh identifier and the category
/// "My Prompts". On failure nothing is stored.
Result<CustomPrompt> saveUserPrompt(ObjectStore& prompts, const QString& text);

/// The prompt library's state, shared by every view of one library window: the built-in prompts
/// and the user's own (from the prompt store), the fixed categories, the category and search
/// filters, the selection with its two working texts, and the user prompts' creation, editing and
/// deletion. Everything happens at once on the GUI thread; failures come back as errors and leave
/// the library as the store holds it.
class PromptLibraryViewModel : public ObservableObject
{
    Q_OBJECT
public:
    /// Loads the library at once, opening on `openingCategory`.
    explicit PromptLibraryViewModel(ObjectStore& prompts, QString openingCategory = allPromptsCategory,
        QString resourcePath = promptLibraryResource, QObject* parent = nullptr);

    const QList<CustomPrompt>& customPromptData() const { return m_customPromptData; }
    const QStringList& categoriesList() const { return m_categoriesList; }
    const QString& selectedCategory() const { return m_selectedCategory; }
    /// Changes the category without filtering (the caller filters).
    void setSelectedCategory(const QString& category);

    /// False while the editor holds an unsaved change of the selected prompt.
    Published<bool> canChangeIndex;
    /// The visible prompts: the library after the category and search filters.
    Published<QList<PromptLibraryModel>> promptData;
    Published<std::optional<PromptLibraryModel>> selectedPrompt;
    Published<QString> selectedPromptText;
    Published<QString> selectedActText;
    Published<QString> searchText;

    /// Rebuilds the library: the built-in prompts, then the user's. A built-in file that cannot be
    /// read still lists the user's prompts.
    void loadPromptData();
    /// The stored user prompts in store order; none when the store cannot be read.
    std::optional<QList<PromptLibraryModel>> fetchCustomPrompt();
    /// Stores a new user prompt; with `canLoadData` it also joins the library and is selected.
    Result<PromptLibraryModel> createNewCustomPrompt(const QString& text, bool canLoadData = false);
    /// Writes the title and text of `edited` to the user prompt of its identifier and to the
    /// library, keeping it selected. A failed save keeps the edit pending.
    Result<void> updateCustomPrompt(const PromptLibraryModel& edited);
    /// Deletes the user prompt with that identifier. A failed delete keeps it listed.
    Result<void> deleteCustomPrompt(const QUuid& id);
    /// Applies the category and the search text, then selects the prompt `id` (from the whole
    /// library) or, without one, the first visible prompt.
    void filterPromptData(const QString& search, std::optional<QUuid> id = std::nullopt);
    /// Selects the visible prompt at `index`, else the library's prompt `id`, else keeps the
    /// selection; the working texts follow and no edit is pending afterwards.
    void updatePromptData(std::optional<int> index, std::optional<QUuid> id);
    /// The previous (or next) category, wrapping around; the search is cleared.
    void selectCategory(bool onLeft);

    /// The whole library (built-in, then the user's), unfiltered.
    const QList<PromptLibraryModel>& mainPromptData() const { return m_mainPromptData; }

private:
    static PromptLibraryModel fromRecord(const CustomPrompt& record);
    void clearSelection();

    ObjectStore& m_store;
    QString m_resourcePath;
    QList<PromptLibraryModel> m_mainPromptData;
    QList<CustomPrompt> m_customPromptData;
    QStringList m_categoriesList;
    QString m_selectedCategory;
};

} // namespace corvane::chat
