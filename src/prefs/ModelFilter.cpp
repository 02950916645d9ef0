#include "prefs/ModelFilter.h"

namespace corvane {

ModelsByProvider filterModels(const ModelsByProvider& models, const QString& search)
{
    if (search.isEmpty()) {
        return models;
    }
    ModelsByProvider kept;
    for (const auto& [provider, ids] : models) {
        if (provider.contains(search, Qt::CaseInsensitive)) {
            kept[provider] = ids;
            continue;
        }
        QStringList matching;
        for (const QString& id : ids) {
            if (id.contains(search, Qt::CaseInsensitive)) {
                matching.append(id);
            }
        }
        if (!matching.isEmpty()) {
            kept[provider] = matching;
        }
    }
    return kept;
}

} // namespace corvane
