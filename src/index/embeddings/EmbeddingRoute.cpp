#include "index/embeddings/EmbeddingRoute.h"

#include <QHash>

namespace corvane::embeddingRoute {

bool isLocalURL(const QString& rootUrl)
{
    return rootUrl.contains(u"//localhost") || rootUrl.contains(u"//127.0.0.1");
}

int embedModelDimension(const ModelPreference& preference)
{
    static const QHash<QString, int> dimensions {
        { QStringLiteral("text-embedding-3-small"), 1536 },
        { QStringLiteral("text-embedding-3-large"), 3072 },
        { QStringLiteral("text-embedding-ada-002"), 1536 },
        { QStringLiteral("voyage-3"), 1024 },
        { QStringLiteral("voyage-3-lite"), 512 },
        { modelPreference::contextualModelId, 1024 },
    };
    QString model = preference.model;
    if (const qsizetype slash = model.lastIndexOf(u'/'); slash >= 0) {
        model = model.mid(slash + 1);
    }
    return dimensions.value(model, 0);
}

} // namespace corvane::embeddingRoute
