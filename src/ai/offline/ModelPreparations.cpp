#include "ai/offline/ModelPreparations.h"

namespace corvane {

bool ModelPreparations::claim(const QString& modelId, PreparationWatch watch)
{
    if (follow(modelId, watch)) {
        return false;
    }
    m_offered.insert(modelId);
    Entry& entry = m_models[modelId];
    if (watch) {
        entry.watches.push_back(std::move(watch));
    }
    return true;
}

bool ModelPreparations::follow(const QString& modelId, PreparationWatch watch)
{
    const auto found = m_models.find(modelId);
    if (found == m_models.end()) {
        return false;
    }
    if (watch) {
        if (found->last) {
            watch(*found->last);
        }
        found->watches.push_back(std::move(watch));
    }
    return true;
}

void ModelPreparations::report(const QString& modelId, const ModelPreparation& step)
{
    const auto found = m_models.find(modelId);
    if (found == m_models.end()) {
        return;
    }
    found->last = step;
    // Copied: a watch may start or end another model's preparation while it is told.
    const std::vector<PreparationWatch> watches = found->watches;
    for (const PreparationWatch& watch : watches) {
        watch(step);
    }
}

void ModelPreparations::release(const QString& modelId)
{
    m_models.remove(modelId);
}

} // namespace corvane
