#pragma once

#include "overlay/SmartReplyViewModel.h"
#include "vocabulary/ModelPreference.h"

#include <memory>

namespace corvane {

class OverlayHost;
class AIEntries;
class LanguageIdentifier;
class SyncedKeyValueStore;
class UserDefaults;

/// The smart reply window's road into the program: brain context through the engine's brain
/// context entry, the reply from the content feature's model through the AI engine (the prompt is
/// redacted on its way out and the reply restored on its way back, like every request), tone
/// guidance from the user's tones and the thread's language from the language identifier.
/// GUI thread.
class ProgramSmartReplyServices final : public overlay::SmartReplyServices
{
public:
    struct Services
    {
        std::shared_ptr<AIEntries> entries;
        /// The content feature's model choice lives in these.
        std::shared_ptr<UserDefaults> defaults;
        std::shared_ptr<SyncedKeyValueStore> synced;
        std::shared_ptr<const LanguageIdentifier> language;
    };

    /// The composed program's services of that kind.
    static Services over(const OverlayHost& host);

    explicit ProgramSmartReplyServices(Services services);

    QCoro::Task<Result<QString>> brainContext(QUuid brain, QString text, QString conversation) override;
    QCoro::Task<Result<QString>> complete(QString prompt, std::optional<QUuid> brain, QString conversation) override;
    QString toneExamples(const QString& tone) override;
    QString languagePrompt(const QString& text) override;

    /// The user's own tones and brains, for the window's option lists.
    QStringList customTones() const;
    QList<overlay::BrainChoice> brainChoices() const;

private:
    ModelPreference contentModel() const;

    Services m_services;
};

} // namespace corvane
