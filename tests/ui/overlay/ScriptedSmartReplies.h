#pragma once

#include "overlay/SmartReplyViewModel.h"

namespace corvane::ui {

/// Test double: answers every reply with `answer` at once and records what it was asked.
class ScriptedSmartReplies final : public overlay::SmartReplyServices
{
public:
    QCoro::Task<Result<QString>> brainContext(QUuid brain, QString, QString) override
    {
        asked.append(brain);
        co_return context;
    }
    QCoro::Task<Result<QString>> complete(QString prompt, std::optional<QUuid> brain, QString) override
    {
        prompts.append(prompt);
        completedFor.append(brain);
        co_return answer;
    }
    QString toneExamples(const QString&) override { return {}; }
    QString languagePrompt(const QString&) override { return {}; }

    QList<QUuid> asked;
    QStringList prompts;
    QList<std::optional<QUuid>> completedFor;
    QString context;
    Result<QString> answer = QStringLiteral("Count me in.");
};

} // namespace corvane::ui
