#include "prefs/ModelFilter.h"

#include "ai/factory/ModelPicker.h"

namespace corvane {

ModelsByProvider filterModels(const ModelsByProvider& models, const QString& search)
{
    // The chat's picker and this one search alike: one rule, one case folding.
    PickerTable table;
    for (const auto& [provider, ids] : models) {
        table.append({ provider, ids });
    }
    ModelsByProvider kept;
    for (const auto& [provider, ids] : filterSettingsModels(table, search)) {
        kept[provider] = ids;
    }
    return kept;
}

} // namespace corvane
