#pragma once

#include "foundation/Result.h"
#include "store/StoreTypes.h"

#include <QString>
#include <QStringList>

#include <map>
#include <mutex>
#include <optional>

namespace corvane {

class StoreStacks;

/// The "ai_models" table the prompt store ("CustomPrompt") adds: one row per provider, keyed by the
/// provider's raw name, so two saves of one provider can never leave two rows to choose between.
SchemaPart visibleModelSchemaPart();

/// Which of each provider's models the rest of the program offers. A row keeps the models the user
/// ticked and the ones left unticked at the last save; visibility is decided by the unticked ones
/// alone (the rule lives with the model lists), so a provider without a row shows everything and
/// models a provider adds later show up by themselves.
///
/// Rows are read once and kept in memory until the next write of this object; nothing else writes
/// the table. The first use must be on the GUI thread (it opens the prompt store); later reads may
/// come from any thread.
class VisibleModelStore
{
public:
    explicit VisibleModelStore(StoreStacks& stores);

    /// Replaces both lists of the provider's row (creating it). A failure writes nothing and is
    /// returned.
    Result<void> updateArrayOfAiproviderSaved(
        const QString& provider, const QStringList& models, const QStringList& unSelectedModels);
    /// The ticked models of the provider's row; empty without a row or when the store is unreadable.
    QStringList fetchSelectedModels(const QString& provider);
    /// Makes the table hold exactly these providers: named ones get these ticked lists (a new row
    /// starts with nothing unticked, an existing one keeps its unticked list), the others are
    /// deleted. All or nothing.
    Result<void> initializeAiModels(const std::map<QString, QStringList>& selectedByProvider);
    /// The unticked models of the provider; nothing when it has no row or the store is unreadable
    /// (everything is then shown, which is what the user saw before saving anything).
    std::optional<QStringList> unselectedModels(const QString& provider);

private:
    struct Row
    {
        QStringList selected;
        QStringList unselected;
    };
    Result<std::map<QString, Row>> rows();

    StoreStacks* m_stores;
    std::mutex m_lock;
    std::optional<std::map<QString, Row>> m_cache;
};

} // namespace corvane
