/*
 * Keeps one entry for each model under preparation and passes every reported step on to the
 * callbacks registered for it. A claim opens the entry, reports update it, and release closes it,
 * moving a final failure into a second table. While a failure stays there, a new claim is answered
 * with it and returns false, so forgetFailure has to come before the model can be claimed again.
 */
#include "ai/offline/ModelPreparations.h"

namespace corvane {

bool ModelPreparations::claim(const QString& modelId, PreparationWatch watch)
{
    // The watch goes in as a copy, since it is still needed below when nobody holds the model.
    if (follow(modelId, watch)) {
        return false;
    }
    m_offered.insert(modelId);
    m_failures.remove(modelId);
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
        const auto failed = m_failures.constFind(modelId);
        if (failed == m_failures.cend()) {
            return false;
        }
        if (watch) {
            watch(*failed);
        }
        return true;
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
    // Stored before the watches hear it, so that lastStep called from inside a watch already gives
    // this step.
    found->last = step;
    // Copied: a watch may start or end another model's preparation while it is told.
    const std::vector<PreparationWatch> watches = found->watches;
    for (const PreparationWatch& watch : watches) {
        watch(step);
    }
}

void ModelPreparations::release(const QString& modelId)
{
    const auto found = m_models.find(modelId);
    if (found == m_models.end()) {
        return;
    }
    // Only a failure outlives the entry: after a last step of ready, lastStep gives nothing once
    // the model is released.
    if (found->last && found->last->step == ModelPreparation::Step::failed) {
        m_failures.insert(modelId, *found->last);
    }
    m_models.erase(found);
}

std::optional<ModelPreparation> ModelPreparations::lastStep(const QString& modelId) const
{
    if (const auto found = m_models.constFind(modelId); found != m_models.cend()) {
        return found->last;
    }
    if (const auto failed = m_failures.constFind(modelId); failed != m_failures.cend()) {
        return *failed;
    }
    return std::nullopt;
}

void ModelPreparations::forgetFailure(const QString& modelId)
{
    m_failures.remove(modelId);
    m_declined.remove(modelId);
}

} // namespace corvane
