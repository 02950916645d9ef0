#pragma once

#include <QString>

#include <optional>

namespace corvane {

/// A question and its answer as a model is sent them again: a provider's history is rebuilt from
/// these, and the classifiers read the thread through them. The chat's own turn carries far more,
/// and says itself how it goes back to a model.
struct Exchange
{
    QString sendText;
    /// None: the question was never answered.
    std::optional<QString> responseText;
};

} // namespace corvane
