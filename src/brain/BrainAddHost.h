#pragma once

#include "brain/IndexingStartOutcome.h"

#include <QCoro/QCoroTask>

#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <optional>

namespace corvane {

/// What adds of web pages and of the integrations' content ask of the brain controller.
class BrainAddHost
{
public:
    virtual ~BrainAddHost() = default;
    /// The selected brain's record id; none without a selection.
    virtual std::optional<QUuid> selectedBrain() const = 0;
    /// Puts the rows into the brain and indexes it, the way every add of the controller does;
    /// `askPasswordsFor`: what the user chose by hand, whose locked PDFs are asked for a password.
    virtual QCoro::Task<IndexingStartOutcome> index(std::optional<QUuid> brain, IndexingRowsAdd addRows,
        std::function<void(IndexingStartOutcome)> onOutcome, QStringList askPasswordsFor)
        = 0;
    /// Shows a warning banner on the brain surfaces.
    virtual void warn(const QString& message) = 0;
};

} // namespace corvane
