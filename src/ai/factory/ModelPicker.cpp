/*
 * Turns the models on offer into the searched, ordered groups that a picker draws. The chat form
 * works on a flat list of provider and model pairs, which filterChatModels narrows and
 * chatPickerGroups then gathers by provider. The settings form starts from a table, so
 * filterSettingsModels and settingsPickerGroups can carry a provider that has no models. Both
 * forms share the folded text comparison and the step that moves the program's own providers to
 * the front. No state is kept between calls, and each result is built from the arguments and the
 * fixed provider vocabulary.
 */
#include "ai/factory/ModelPicker.h"

#include <unicode/unistr.h>

#include <algorithm>

namespace corvane {

namespace model_picker_detail {

const QString tovaloProvider = aiProvider::rawValue(AIProviderEnum::tovalo);
const QString corvaneProvider = aiProvider::rawValue(AIProviderEnum::corvane);
const QString offlineProvider = aiProvider::rawValue(AIProviderEnum::corvaneOffline);

// Folds only the text, so the query must already have gone through pickerFold; callers fold it
// once before their loops.
bool containsFolded(const QString& text, const QString& foldedQuery)
{
    return pickerFold(text).contains(foldedQuery);
}

// A name outside the vocabulary ranks one past the last known case, which places it after every
// known provider.
int vocabularyRank(const QString& provider)
{
    const std::optional<AIProviderEnum> kind = aiProvider::fromRaw(provider);
    if (!kind) {
        return int(aiProvider::allCases.size());
    }
    return int(
        std::find(aiProvider::allCases.begin(), aiProvider::allCases.end(), *kind) - aiProvider::allCases.begin());
}

QString ownService(bool tovaloEdition)
{
    return tovaloEdition ? tovaloProvider : corvaneProvider;
}

} // namespace model_picker_detail

using namespace model_picker_detail;

QString pickerFold(const QString& text)
{
    // QString and ICU both hold UTF-16 units, so the text passes over without conversion. Folding
    // can lengthen it ("ß" becomes "ss"), which is why the length below comes from the folded
    // string.
    icu::UnicodeString folded(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
    folded.foldCase();
    return QString(reinterpret_cast<const QChar*>(folded.getBuffer()), folded.length());
}

// Models of one provider need not be adjacent: A/x, B/y, A/z gives A with x and z, then B with y.
PickerTable pickerTable(const QList<ModelPreference>& models)
{
    PickerTable table;
    for (const ModelPreference& model : models) {
        auto group = std::find_if(
            table.begin(), table.end(), [&](const auto& entry) { return entry.first == model.provider; });
        if (group == table.end()) {
            table.append({ model.provider, { model.model } });
        } else {
            group->second.append(model.model);
        }
    }
    return table;
}

QList<ModelPreference> filterChatModels(const QList<ModelPreference>& models, const QString& query)
{
    if (query.isEmpty()) {
        return models;
    }
    const QString folded = pickerFold(query);
    QList<ModelPreference> result;
    for (const ModelPreference& model : models) {
        if (containsFolded(model.model, folded)) {
            result.append(model);
        }
    }
    // The second pass goes over the unfiltered models, so a provider whose name matches brings in
    // ids that do not contain the query themselves. They follow the id matches from the first
    // pass.
    for (const auto& [provider, ids] : pickerTable(models)) {
        if (!containsFolded(provider, folded)) {
            continue;
        }
        for (const QString& id : ids) {
            const ModelPreference pair { provider, id };
            if (!result.contains(pair)) {
                result.append(pair);
            }
        }
    }
    return result;
}

PickerTable filterSettingsModels(const PickerTable& table, const QString& query)
{
    if (query.isEmpty()) {
        return table;
    }
    const QString folded = pickerFold(query);
    PickerTable result;
    for (const auto& [provider, ids] : table) {
        // A matching provider without ids falls through to the id search, keeps nothing there and
        // is dropped.
        if (containsFolded(provider, folded) && !ids.isEmpty()) {
            result.append({ provider, ids });
            continue;
        }
        QStringList kept;
        for (const QString& id : ids) {
            if (containsFolded(id, folded)) {
                kept.append(id);
            }
        }
        if (!kept.isEmpty()) {
            result.append({ provider, kept });
        }
    }
    return result;
}

QStringList vocabularyOrder(QStringList providers)
{
    std::stable_sort(providers.begin(), providers.end(), [](const QString& a, const QString& b) {
        const int rankA = vocabularyRank(a);
        const int rankB = vocabularyRank(b);
        if (rankA != rankB) {
            return rankA < rankB;
        }
        // Ranks are equal here, so names are compared only when both are unknown to the
        // vocabulary; otherwise the stable sort keeps the input order.
        return rankA == int(aiProvider::allCases.size()) && a < b;
    });
    return providers;
}

// For example, outside the Tovalo edition, Anthropic, Corvane Offline, Tovalo, Corvane becomes
// Corvane, Corvane Offline, Anthropic, Tovalo.
QStringList prioritizedProviders(const QStringList& providers, bool tovaloEdition)
{
    QStringList front;
    if (providers.contains(ownService(tovaloEdition))) {
        front << ownService(tovaloEdition);
    }
    if (providers.contains(offlineProvider)) {
        front << offlineProvider;
    }
    QStringList ordered = front;
    for (const QString& provider : providers) {
        if (!front.contains(provider)) {
            ordered << provider;
        }
    }
    return ordered;
}

QList<PickerGroup> chatPickerGroups(const QList<ModelPreference>& filtered, bool tovaloEdition)
{
    const PickerTable table = pickerTable(filtered);
    QStringList providers;
    for (const auto& entry : table) {
        providers << entry.first;
    }
    QList<PickerGroup> groups;
    // pickerTable names each provider once, so the inner loop adds exactly one group per provider.
    for (const QString& provider : prioritizedProviders(vocabularyOrder(providers), tovaloEdition)) {
        for (const auto& [name, ids] : table) {
            if (name == provider) {
                groups.append({ provider, ids });
            }
        }
    }
    return groups;
}

QList<PickerGroup> settingsPickerGroups(const PickerTable& filtered, bool tovaloEdition)
{
    QStringList providers;
    for (const auto& entry : filtered) {
        // Repeated names are removed first, or the group of a provider listed twice would be added
        // twice below.
        if (!providers.contains(entry.first)) {
            providers << entry.first;
        }
    }
    // The settings form runs its groups by name after the program's own providers, unlike the
    // chat's picker, which keeps the order the providers are known in.
    std::sort(providers.begin(), providers.end());
    QList<PickerGroup> groups;
    for (const QString& provider : prioritizedProviders(providers, tovaloEdition)) {
        // The first entry of a provider named twice wins.
        for (const auto& [name, ids] : filtered) {
            if (name == provider) {
                groups.append({ provider, ids });
                break;
            }
        }
    }
    return groups;
}

QSet<QString> initiallyExpandedProviders(const QStringList& providers, bool tovaloEdition)
{
    QSet<QString> expanded;
    if (providers.contains(ownService(tovaloEdition))) {
        expanded.insert(ownService(tovaloEdition));
    }
    return expanded;
}

} // namespace corvane
