/*
 * Checks its inputs, then builds the engine, the brain-context entry and the snippet commands in
 * that order, because the snippet commands take raw pointers to the other two. These objects
 * borrow from members of `AIEntries`, so the declaration order in the class decides lifetimes: on
 * destruction the snippet commands go first, and the rows and pipeline they lean on go last.
 */
#include "ai/engine/AIEntries.h"
#include "ai/engine/StoredTones.h"
#include "ai/engine/WritingActions.h"
#include "ai/factory/AIProviderFactory.h"

#include "store/BrainRecords.h"

namespace corvane {

// Copies out the first match in the list's order, so of two brains that match the earlier one
// wins; an empty list gives nullopt.
std::optional<BrainItemNew> AIEntries::brainWhere(const std::function<bool(const BrainItemNew&)>& matches) const
{
    for (const BrainItemNew& brain : storedBrains()) {
        if (matches(brain)) {
            return brain;
        }
    }
    return std::nullopt;
}

// `m_tones` reads `m_rows.tones` because `rows` has already been moved from, which relies on
// `m_rows` being declared before it.
AIEntries::AIEntries(AIEntriesServices services, AIEntriesPipeline pipeline, AIEntriesRows rows)
    : m_pipeline(std::move(pipeline))
    , m_rows(std::move(rows))
    , m_tones(std::make_unique<StoredTones>(m_rows.tones))
{
    // The accessors dereference these pointers unchecked, so a missing one has to stop
    // construction here.
    if (!m_pipeline.webSearch || !m_pipeline.retrieval || !m_pipeline.indexing) {
        throw AppException(AppError(QStringLiteral("AIEntries"), 1,
            QStringLiteral("The writing entries were built without the web search, the brains' context service or "
                           "the indexing lock.")));
    }
    if (!m_rows.snippets || !m_rows.tones || !m_rows.brains) {
        throw AppException(AppError(QStringLiteral("AIEntries"), 2,
            QStringLiteral("The writing entries were built without the readers of the user's snippets, tones and "
                           "brains.")));
    }
    AIEngineServices engine;
    engine.providers = services.providers;
    engine.synced = services.synced;
    engine.defaults = services.defaults;
    engine.http = services.http;
    engine.tones = m_tones.get();
    engine.language = services.language;
    engine.host = services.host;
    // Commands known only by their title (the shortcuts', the floater's) take the built-in row.
    engine.findAlgo = [](const QString& title) {
        return findAlgo(title);
    };
    engine.completionEndpoints = services.completionEndpoints;
    engine.secrets = services.secrets;
    engine.tovaloEdition = services.tovaloEdition;
    engine.generationTimeout = services.generationTimeout;
    m_engine = std::make_unique<AIEngine>(engine);

    BrainContextEntry::Services context;
    context.providers = services.providers;
    context.retrieval = m_pipeline.retrieval.get();
    context.indexing = m_pipeline.indexing.get();
    context.brainsDirectory = services.brainsDirectory;
    context.web = m_pipeline.webSearch.get();
    context.host = services.host;
    m_brainContext = std::make_unique<BrainContextEntry>(context);

    SnippetCommands::Services snippets;
    snippets.engine = m_engine.get();
    // Captures `this`, which stays valid because the class cannot be copied or moved.
    snippets.snippets = [this] {
        return storedSnippets();
    };
    snippets.findBrain = [this](const QString& stored) {
        // Text that is not a UUID parses to a null id and falls through to the name lookup; a
        // valid id that matches no brain gives nullopt without trying the name.
        const QUuid id(stored);
        if (!id.isNull()) {
            return brainWhere([&id](const BrainItemNew& brain) { return brain.brainId == id; });
        }
        const QString uniqueName = removeSpecialCharsFromString(stored);
        return brainWhere([&uniqueName](const BrainItemNew& brain) {
            return brain.safeName.value_or(removeSpecialCharsFromString(brain.name.value_or(QString()))) == uniqueName;
        });
    };
    snippets.brainContext = m_brainContext.get();
    m_snippets = std::make_unique<SnippetCommands>(snippets);
}

// Defined here because destroying the `StoredTones` pointer needs the complete type, which the
// header only declares.
AIEntries::~AIEntries() = default;

} // namespace corvane
