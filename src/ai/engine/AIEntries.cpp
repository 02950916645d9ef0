#include "ai/engine/AIEntries.h"
#include "ai/engine/WritingActions.h"
#include "ai/factory/AIProviderFactory.h"

#include "store/BrainRecords.h"

namespace corvane {

/// Stand-ins that reach the store hooks at call time, so the stores' owner may fill them after the
/// entries exist.
class AIEntries::Forwarders : public ToneRepository
{
public:
    explicit Forwarders(AIEntries& entries)
        : m_entries(entries)
    { }

    std::optional<QStringList> examplesForTone(const QString& title) const override
    {
        if (!m_entries.toneSource) {
            return std::nullopt;
        }
        for (const ToneItem& tone : m_entries.toneSource()) {
            if (tone.title && *tone.title == title) {
                return tone.examples.value_or(QStringList());
            }
        }
        return std::nullopt;
    }

    std::optional<BrainItemNew> brainWhere(const std::function<bool(const BrainItemNew&)>& matches) const
    {
        if (!m_entries.brainSource) {
            return std::nullopt;
        }
        for (const BrainItemNew& brain : m_entries.brainSource()) {
            if (matches(brain)) {
                return brain;
            }
        }
        return std::nullopt;
    }

private:
    AIEntries& m_entries;
};

AIEntries::AIEntries(AIEntriesServices services, AIEntriesPipeline pipeline)
    : m_pipeline(std::move(pipeline))
    , m_forwarders(std::make_unique<Forwarders>(*this))
{
    if (!m_pipeline.webSearch || !m_pipeline.retrieval || !m_pipeline.indexing) {
        throw AppException(AppError(QStringLiteral("AIEntries"), 1,
            QStringLiteral("The writing entries were built without the web search, the brains' context service or "
                           "the indexing lock.")));
    }
    AIEngineServices engine;
    engine.providers = services.providers;
    engine.synced = services.synced;
    engine.defaults = services.defaults;
    engine.http = services.http;
    engine.tones = m_forwarders.get();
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
    snippets.snippets = [this] {
        return snippetSource ? snippetSource() : QList<SnippetItem>();
    };
    snippets.findBrain = [this](const QString& stored) {
        const QUuid id(stored);
        if (!id.isNull()) {
            return m_forwarders->brainWhere([&id](const BrainItemNew& brain) { return brain.brainId == id; });
        }
        const QString uniqueName = removeSpecialCharsFromString(stored);
        return m_forwarders->brainWhere([&uniqueName](const BrainItemNew& brain) {
            return brain.safeName.value_or(removeSpecialCharsFromString(brain.name.value_or(QString()))) == uniqueName;
        });
    };
    snippets.brainContext = m_brainContext.get();
    m_snippets = std::make_unique<SnippetCommands>(snippets);
}

AIEntries::~AIEntries() = default;

} // namespace corvane
