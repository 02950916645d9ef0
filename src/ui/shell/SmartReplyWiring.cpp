/*
 * Serves the smart reply window from the program's AI entries, settings and language identifier.
 * `brainContext` retrieves context for a chosen brain and `complete` sends a finished prompt to
 * the model; both find the brain by id among the stored ones and take the model from
 * `contentModel`. The tone, language and option-list methods are synchronous lookups. Beyond the
 * shared handles in `m_services` the object keeps no state.
 */
#include "ui/shell/SmartReplyWiring.h"

#include "ai/engine/AIEngine.h"
#include "ai/engine/AIEntries.h"
#include "ai/engine/BrainContext.h"
#include "ai/engine/WritingPrompts.h"
#include "ai/factory/FeatureModelStorage.h"
#include "foundation/DebugLog.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UserDefaults.h"
#include "host/OverlayHost.h"
#include "platform/LanguageIdentifier.h"
#include "redaction/BrainDirectory.h"
#include "store/BrainRecords.h"
#include "text/Edition.h"

#include <QLocale>

namespace corvane {

ProgramSmartReplyServices::Services ProgramSmartReplyServices::over(const OverlayHost& host)
{
    return Services { host.aiEntries(), host.defaults(), host.synced(), host.languageId() };
}

ProgramSmartReplyServices::ProgramSmartReplyServices(Services services)
    : m_services(std::move(services))
{ }

// `synced` is dereferenced here, so it must be set. Both request methods call this before they
// first wait, so a request keeps the model chosen when it began.
ModelPreference ProgramSmartReplyServices::contentModel() const
{
    return FeatureModelStorage(*m_services.synced, m_services.defaults.get(), isTovalo()).getDefaultContentModel();
}

QCoro::Task<Result<QString>> ProgramSmartReplyServices::brainContext(QUuid brain, QString text, QString conversation)
{
    const std::shared_ptr<AIEntries> entries = m_services.entries;
    std::optional<BrainItemNew> found;
    for (const BrainItemNew& row : entries->storedBrains()) {
        if (row.objectId == brain) {
            found = row;
            break;
        }
    }
    // An id that matches no stored brain gives an empty context, not an error, and no retrieval
    // runs.
    if (!found) {
        co_return QString();
    }
    BrainContextRequest request;
    request.brainName = found->safeName.value_or(removeSpecialCharsFromString(found->name.value_or(QString())));
    request.textSelected = std::move(text);
    request.modelPref = contentModel();
    request.brainItem = found;
    request.redactionContextId = std::move(conversation);
    // The frame holds the entries, so they stay while the retrieval runs.
    auto asking = entries->brainContext().getBrainContext(std::move(request));
    co_return co_await std::move(asking);
}

QCoro::Task<Result<QString>> ProgramSmartReplyServices::complete(
    QString prompt, std::optional<QUuid> brain, QString conversation)
{
    const std::shared_ptr<AIEntries> entries = m_services.entries;
    // Only the prompt's length is logged, not its text; it has to be read before the prompt is
    // moved into the request below.
    print(QStringLiteral("Smart reply request: ") + QString::number(prompt.size()) + QStringLiteral(" characters"));
    // The brain's passages in the prompt leave under that brain's own setting, found by its id.
    std::optional<QString> redactionBrain;
    if (brain) {
        for (const BrainItemNew& row : entries->storedBrains()) {
            if (row.objectId == *brain) {
                // A brain without a `brainId` is scoped by its `objectId`. With no brain given, or
                // an id not found, the scope stays unset.
                redactionBrain = redactionScopeOf(row.name.value_or(QString()), row.brainId.value_or(row.objectId));
                break;
            }
        }
    }
    auto asking = entries->engine().getCompletionDataAsync(contentModel(), std::move(prompt), 0.2, QString(), 1000,
        QStringLiteral("Response for Smart Reply"), std::move(redactionBrain), std::move(conversation));
    co_return co_await std::move(asking);
}

QString ProgramSmartReplyServices::toneExamples(const QString& tone)
{
    const std::shared_ptr<AIEntries> entries = m_services.entries;
    return getTrainingExamples(tone, entries->engine().services().tones);
}

QString ProgramSmartReplyServices::languagePrompt(const QString& text)
{
    const std::shared_ptr<const LanguageIdentifier> identifier = m_services.language;
    const std::optional<QString> code = identifier ? identifier->dominantLanguage(text.left(500)) : std::nullopt;
    if (!code) {
        return QString();
    }
    const QLocale language(*code);
    // `QLocale` falls back to the C locale for a code it does not know, which is no language to
    // write in. A code such as "de" passes and gives "Write it in German."
    if (language.language() == QLocale::C || language.language() == QLocale::AnyLanguage) {
        return QString();
    }
    return QStringLiteral("Write it in ") + QLocale::languageToString(language.language()) + u'.';
}

QStringList ProgramSmartReplyServices::customTones() const
{
    QStringList names;
    const std::shared_ptr<AIEntries> entries = m_services.entries;
    for (const ToneItem& tone : entries->storedTones()) {
        // A repeated title is listed once, at its first place. The comparison is case-sensitive,
        // so "Formal" and "formal" both stay.
        if (tone.title && !tone.title->isEmpty() && !names.contains(*tone.title)) {
            names << *tone.title;
        }
    }
    return names;
}

QList<overlay::BrainChoice> ProgramSmartReplyServices::brainChoices() const
{
    QList<overlay::BrainChoice> brains;
    const std::shared_ptr<AIEntries> entries = m_services.entries;
    for (const BrainItemNew& brain : entries->storedBrains()) {
        // Repeated names stay, because each choice carries its id: two brains called "Work" remain
        // two choices.
        if (brain.name && !brain.name->isEmpty()) {
            brains.append({ brain.objectId, *brain.name });
        }
    }
    return brains;
}

} // namespace corvane
