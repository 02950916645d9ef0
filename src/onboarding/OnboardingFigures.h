#pragma once

#include "ai/offline/OfflineModelCatalogue.h"
#include "ai/offline/OfflineModelDownloadManager.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace corvane::onboarding::figures {

/// How much the onboarding brain knows: min(sources, 8) × 0.0625 + 0.05 + min(1, chunks / 2000) ×
/// 0.45, at most 0.95 (so 5 % with nothing, 95 % at best).
double knowledgeScore(int sourceCount, qint64 chunkCount);

/// Memory in GiB over 24, held within 0.2 … 1.
double memoryReadinessScore(double memoryGiB);
/// Free space over twice the chosen model's size (over 8 GB without a model), held within 0.2 … 1.
double storageReadinessScore(qint64 freeBytes, std::optional<qint64> modelBytes);
/// Under 0.4 the storage score is drawn as a warning.
bool storageScoreIsLow(double score);
/// 1 where the on-device engine runs, else 0.2 (the processor's and the system's score alike).
double engineReadinessScore(bool engineAvailable);
/// "This computer is best paired with <model>." ("a local model" without a recommendation).
QString recommendationHeadline(const std::optional<QString>& modelName);
/// The recommendation's reason by memory (12 and 20 GiB thresholds).
QString recommendationBody(double memoryGiB);

/// How far the chosen on-device model is from ready: a download gives 0.02 … 0.9, the other states
/// 0 … 0.96, and only a loaded model 1. A load fraction that is not a number counts as none.
double installProgress(OfflineModelState state, const std::optional<OfflineDownloadProgress>& download,
    bool preparationStarted, double loadProgress);
/// The status line under the progress bar.
/// `failure` is the reason a failed model gave, shown with its state.
QString installStatus(OfflineModelState state, const std::optional<OfflineDownloadProgress>& download,
    const std::optional<QString>& failure = std::nullopt);
/// The byte line under the bar: "<downloaded> of <total>" (the model's size when the download does
/// not know its total), or the share the progress stands for; "Preparing..." without a model.
QString installProgressLine(const std::optional<OfflineModel>& model,
    const std::optional<OfflineDownloadProgress>& download, double installProgress);
/// "Ready", "ETA …", "Finalizing" or a whole percentage.
QString installFootnote(
    OfflineModelState state, const std::optional<OfflineDownloadProgress>& download, double installProgress);

/// The ask page's inline progress while the chat is not open yet: its texts follow whether the
/// sources are indexed (then the on-device model is what is awaited).
struct InlineProgress
{
    QString headline;
    QString body;
    QString badge;
    /// The model's install progress once indexed; else the indexed files over 5, within 0.05 … 0.95.
    double value = 0;
    QStringList tips;
    /// The on-device model failed to load: the page offers to retry it or choose another.
    bool modelFailed = false;
};
/// `failure` is the reason a failed model gave. A model that failed is told before anything else,
/// and with no source added nothing is said to be indexing.
InlineProgress inlineProgress(bool indexingComplete, OfflineModelState modelState, double installProgress,
    int indexedFileCount, const std::optional<QString>& failure = std::nullopt, bool hasSources = true);

/// The ask page's empty chat: what is still missing before a question can be asked.
struct ChatEmptyState
{
    QString title;
    QString body;
};
/// `modelFailed`: the on-device model that would answer failed to load, so the chat is not about to
/// open by itself.
ChatEmptyState chatEmptyState(bool hasImportedSources, bool indexingComplete, bool modelAnswersNow,
    bool modelFailed = false, const std::optional<QString>& failure = std::nullopt);
/// The try-with-your-file card's empty chat: questions being made, the live card's invitation (or,
/// while no model may take a question before the privacy choice, why it waits and how to go on),
/// or the card waiting for files.
ChatEmptyState fileCardEmptyState(bool generatingQuestions, bool panelActive, bool waitsForPrivacyChoice = false);

/// Which units a byte count may be shown in.
enum class ByteUnits
{
    any,
    megaOrGiga,
};
/// A file size in decimal units ("4.5 GB", "800 MB", "12 KB", "512 bytes").
QString fileByteCount(qint64 bytes, ByteUnits units = ByteUnits::any);
/// A memory size in whole gigabytes of 1024³ bytes ("16 GB").
QString memoryByteCount(qint64 bytes);

} // namespace corvane::onboarding::figures
