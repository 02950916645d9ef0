#pragma once

#include "ai/offline/OfflineModelDownloadManager.h"
#include "brain/LumenoErrorItem.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <optional>

namespace corvane {

/// The banners of on-device model downloads: one per model while it downloads, shared by every
/// brain controller so that a window opened meanwhile does not announce it again, then a success
/// or an error banner. GUI thread.
class ModelDownloadBanners
{
public:
    /// Where a failed download's reason is read.
    void readFailuresFrom(const OfflineModelDownloadManager* downloads) { m_downloads = downloads; }

    /// The banner saying the model downloads; none for a model without an id or already announced.
    std::optional<LumenoErrorItem> started(const QString& modelId, const QString& modelName);
    /// The model's download banner, which gives way to the success banner; none when none was shown.
    std::optional<QUuid> completed(const QString& modelId);
    /// What a failure shows: its banner, one per model whatever the number of failures, saying why
    /// when the downloads know, in place of the download banner `shown` if one was up.
    struct Failure
    {
        std::optional<QUuid> shown;
        LumenoErrorItem banner;
    };
    Failure failed(const QString& modelId);
    static bool isDownloading(const QString& modelId) { return s_downloading.contains(modelId); }

private:
    /// The download banner per model id, for every controller.
    static QHash<QString, QUuid> s_downloading;
    QPointer<const OfflineModelDownloadManager> m_downloads;
};

} // namespace corvane
