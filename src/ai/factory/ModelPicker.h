#pragma once

#include "vocabulary/ModelPreference.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <utility>

namespace corvane {

/// The models a picker offers: per provider name, the ordered model ids (a provider may have none).
/// Kept as a list so that an order the caller chose survives.
using PickerTable = QList<std::pair<QString, QStringList>>;

/// One group of a picker: a provider and the rows shown under it.
struct PickerGroup
{
    QString provider;
    QStringList models;
    bool operator==(const PickerGroup&) const = default;
};

/// The text the pickers compare: ICU's full case folding, so "GPT" and "gpt" (or "STRASSE" and
/// "straße") meet, in both picker forms alike, whatever the user's language.
QString pickerFold(const QString& text);

/// The table of a flat model list, providers in the order they first appear.
PickerTable pickerTable(const QList<ModelPreference>& models);

/// The chat form's search: every model whose id contains the query, then every model of each
/// provider whose name contains it, each pair once. An empty query keeps the list as it is.
QList<ModelPreference> filterChatModels(const QList<ModelPreference>& models, const QString& query);

/// The settings form's search: a provider whose name contains the query keeps its whole list,
/// any other keeps the ids that contain it; providers left with nothing are dropped (an empty
/// query keeps every provider, empty ones too).
PickerTable filterSettingsModels(const PickerTable& table, const QString& query);

/// Provider names in the provider vocabulary's order (names the vocabulary does not know follow,
/// in code-point order), so the groups stand still from one launch to the next.
QStringList vocabularyOrder(QStringList providers);

/// The maker's own service first ("Tovalo" in that edition, "Corvane" in any other; the other
/// edition's name keeps its place), then "Corvane Offline", then the rest as given.
QStringList prioritizedProviders(const QStringList& providers, bool tovaloEdition);

/// The groups a picker shows for its (filtered) models: providers in vocabulary order after the
/// maker's own. The chat form hides a provider with no row; the settings form shows its header.
QList<PickerGroup> chatPickerGroups(const QList<ModelPreference>& filtered, bool tovaloEdition);
QList<PickerGroup> settingsPickerGroups(const PickerTable& filtered, bool tovaloEdition);

/// The groups that open expanded: only the edition's own service, when it is on offer.
QSet<QString> initiallyExpandedProviders(const QStringList& providers, bool tovaloEdition);

} // namespace corvane
