/*
 * Builds the ready-made configurations and the text that logs one. Each preset starts from the
 * struct's default values and overrides only the fields it names, so a changed default also
 * reaches the presets that leave that field alone.
 */
#include "rag/RAGConfig.h"

namespace corvane {

namespace {
QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
} // namespace

const RAGConfig& RAGConfig::shared()
{
    // Constructed on the first call, which the language guards against concurrent callers, and
    // alive until the process ends, so the returned reference stays valid.
    static const RAGConfig defaults;
    return defaults;
}

RAGConfig RAGConfig::balanced()
{
    return RAGConfig();
}

RAGConfig RAGConfig::offline()
{
    RAGConfig config;
    config.enableRSE = false;
    return config;
}

// With both switches off requiresOnlineFeatures() is false, and each search needs to bring only 30
// candidates instead of the default 50.
RAGConfig RAGConfig::fast()
{
    RAGConfig config;
    config.enableQueryExpansion = false;
    config.enableReranking = false;
    config.prererankCandidateCount = 30;
    return config;
}

RAGConfig RAGConfig::legacy()
{
    RAGConfig config;
    config.useEnhancedRAG = false;
    return config;
}

RAGConfig RAGConfig::highAccuracy()
{
    RAGConfig config;
    config.queryExpansionVariations = 3;
    config.prererankCandidateCount = 80;
    return config;
}

RAGConfig RAGConfig::configFor(const ModelPreference& modelPreference)
{
    RAGConfig config;
    // Either kind of model is enough to turn extraction off; for any other the value stays true,
    // as in the defaults.
    config.enableRSE = !(modelPreference::isOfflineAI(modelPreference) || modelPreference::isCustomAI(modelPreference));
    return config;
}

QString RAGConfig::description() const
{
    const QStringList lines {
        QStringLiteral("RAGConfig:"),
        QStringLiteral("  useEnhancedRAG: ") + flag(useEnhancedRAG),
        QStringLiteral("  enableQueryExpansion: ") + flag(enableQueryExpansion) + QStringLiteral(" (")
            + QString::number(queryExpansionVariations) + QStringLiteral(" variations)"),
        QStringLiteral("  enableReranking: ") + flag(enableReranking) + QStringLiteral(" (model: ") + rerankModel
            + QStringLiteral(", topK: ") + QString::number(rerankDefaultTopK) + u')',
        QStringLiteral("  enableSmartChunking: ") + flag(enableSmartChunking),
        QStringLiteral("  enableRSE: ") + flag(enableRSE),
        QStringLiteral("  enableBM25: ") + flag(enableBM25),
        QStringLiteral("  prererankCandidates: ") + QString::number(prererankCandidateCount),
    };
    return lines.join(u'\n');
}

} // namespace corvane
