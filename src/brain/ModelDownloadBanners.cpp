/*
 * Tracks which models are downloading in one static table from model id to banner id, shared by
 * every instance. A model enters it in started() and leaves it in completed() or failed(), which
 * hand back the id of the banner to take down; after that the same model can be announced again.
 */
#include "brain/ModelDownloadBanners.h"

namespace corvane {

QHash<QString, QUuid> ModelDownloadBanners::s_downloading;

std::optional<LumenoErrorItem> ModelDownloadBanners::started(const QString& modelId, const QString& modelName)
{
    if (modelId.isEmpty() || s_downloading.contains(modelId)) {
        return std::nullopt;
    }
    LumenoErrorItem banner;
    banner.message
        = QStringLiteral("Downloading ") + (modelName.isEmpty() ? modelId : modelName) + QStringLiteral("...");
    banner.type = LumenoErrorType::info;
    s_downloading.insert(modelId, banner.id);
    return banner;
}

std::optional<QUuid> ModelDownloadBanners::completed(const QString& modelId)
{
    const auto found = s_downloading.constFind(modelId);
    if (found == s_downloading.constEnd()) {
        return std::nullopt;
    }
    // Copied out before the removal, which invalidates the iterator.
    const QUuid shown = *found;
    s_downloading.remove(modelId);
    return shown;
}

ModelDownloadBanners::Failure ModelDownloadBanners::failed(const QString& modelId)
{
    Failure failure;
    if (const auto found = s_downloading.constFind(modelId); found != s_downloading.constEnd()) {
        failure.shown = *found;
        s_downloading.remove(modelId);
    }
    // One card per model, however often its files fail, and it says why: without the reason the
    // user has nothing to act on.
    static const QUuid failures = QUuid::fromString(u"{5b1f0c52-8a7e-4d39-9a61-3c2f4e8d7a10}");
    QString message = QStringLiteral("Offline model download failed");
    if (const std::optional<DownloadError> reason = m_downloads ? m_downloads->failureOf(modelId) : std::nullopt) {
        message += QStringLiteral(": ") + reason->description();
    }
    // The version 5 UUID is derived from the fixed namespace and the model id, so a second failure
    // of the same model yields the same banner id.
    failure.banner = { QUuid::createUuidV5(failures, modelId), message, LumenoErrorType::error, std::nullopt };
    return failure;
}

} // namespace corvane
