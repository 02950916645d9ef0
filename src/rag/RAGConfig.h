#pragma once

#include "vocabulary/ModelPreference.h"

#include <QString>

namespace corvane {

/// The switches and numbers of one retrieval run. A plain value: a run works on its own copy.
struct RAGConfig
{
    /// Callers route brain questions through the brain-context entry only while this is on.
    bool useEnhancedRAG = true;
    bool enableQueryExpansion = true;
    bool enableReranking = true;
    /// The question is analysed and typed before the search.
    bool enableSmartChunking = true;
    /// Relevant segment extraction widens the final chunks.
    bool enableRSE = true;
    qint64 queryExpansionVariations = 2;
    qint64 queryExpansionMinWords = 3;
    qint64 queryExpansionMaxWords = 20;
    QString rerankModel = QStringLiteral("rerank-2.5");
    qint64 rerankDefaultTopK = 8;
    /// Seconds.
    double rerankTimeout = 30.0;
    qint64 prererankCandidateCount = 50;
    float defaultDistanceThreshold = 10.0f;
    bool enableBM25 = true;
    bool verboseLogging = true;

    /// The process-wide defaults. Read-only by construction, so any task may read it.
    static const RAGConfig& shared();

    static RAGConfig balanced();
    static RAGConfig offline();
    static RAGConfig fast();
    static RAGConfig legacy();
    static RAGConfig highAccuracy();
    /// The defaults, with segment extraction off for a local or custom model.
    static RAGConfig configFor(const ModelPreference& modelPreference);

    bool requiresOnlineFeatures() const { return enableQueryExpansion || enableReranking; }
    /// Eight lines naming the switches a reader of the log cares about.
    QString description() const;
};

} // namespace corvane
