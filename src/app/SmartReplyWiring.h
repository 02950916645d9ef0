#pragma once

#include "overlay/SmartReplyViewModel.h"
#include "vocabulary/ModelPreference.h"

namespace corvane {

class AppDelegate;

/// The smart reply window's road into the program: brain context through the engine's brain
/// context entry, the reply from the content feature's model through the AI engine (the prompt is
/// redacted on its way out and the reply restored on its way back, like every request), tone
/// guidance from the user's tones and the thread's language from the language identifier.
/// GUI thread; lives as long as the delegate's shell.
class ProgramSmartReplyServices final : public overlay::SmartReplyServices
{
public:
    explicit ProgramSmartReplyServices(AppDelegate& delegate);

    QCoro::Task<Result<QString>> brainContext(QUuid brain, QString text) override;
    QCoro::Task<Result<QString>> complete(QString prompt, std::optional<QUuid> brain) override;
    QString toneExamples(const QString& tone) override;
    QString languagePrompt(const QString& text) override;

    /// The user's own tones and brains, for the window's option lists.
    QStringList customTones() const;
    QList<overlay::BrainChoice> brainChoices() const;

private:
    ModelPreference contentModel() const;

    AppDelegate& m_delegate;
};

} // namespace corvane
