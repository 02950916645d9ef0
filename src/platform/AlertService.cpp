#include "platform/AlertService.h"

#include "foundation/DebugLog.h"

#include <QCoro/QCoroSignal>

namespace corvane {

AlertService::~AlertService() = default;

SignalAlertService::~SignalAlertService()
{
    const QList<quint64> open = std::exchange(m_pending, {});
    for (const quint64 id : open) {
        Q_EMIT questionAnswered(id, AlertAnswer {});
    }
}

void SignalAlertService::showBanner(Banner banner)
{
    Q_EMIT bannerRequested(banner);
}

QCoro::Task<AlertAnswer> SignalAlertService::ask(AlertQuestion question)
{
    if (!isSignalConnected(QMetaMethod::fromSignal(&SignalAlertService::questionRequested))) {
        print("Alert asked with no view to show it; answered as dismissed");
        co_return AlertAnswer {};
    }
    const quint64 id = m_nextId++;
    m_pending.append(id);
    QPointer<SignalAlertService> self(this);
    // The view may answer before emit returns (a test view, or one that shows a nested dialog), so
    // listen before asking.
    std::optional<AlertAnswer> early;
    auto connection = connect(
        this, &SignalAlertService::questionAnswered, this, [id, &early](quint64 answered, AlertAnswer choice) {
            if (answered == id) {
                early = choice;
            }
        });
    Q_EMIT questionRequested(id, question);
    while (!early) {
        auto [answered, choice] = co_await qCoro(this, &SignalAlertService::questionAnswered);
        if (!self) {
            co_return AlertAnswer {};
        }
        if (answered == id) {
            early = choice;
        }
    }
    disconnect(connection);
    co_return *early;
}

void SignalAlertService::answer(quint64 questionId, AlertAnswer choice)
{
    if (!m_pending.removeOne(questionId)) {
        return;
    }
    Q_EMIT questionAnswered(questionId, choice);
}

void ScriptedAlertService::showBanner(Banner banner)
{
    m_banners.append(std::move(banner));
}

QCoro::Task<AlertAnswer> ScriptedAlertService::ask(AlertQuestion question)
{
    m_questions.append(question);
    if (m_answers.isEmpty()) {
        co_return AlertAnswer {};
    }
    const ScriptedAnswer next = m_answers.takeFirst();
    if (!next.button.isNull()) {
        co_return AlertAnswer { int(question.buttons.indexOf(next.button)) };
    }
    if (next.index < 0 || next.index >= question.buttons.size()) {
        co_return AlertAnswer {};
    }
    co_return AlertAnswer { next.index };
}

void ScriptedAlertService::setNextAnswer(int buttonIndex)
{
    m_answers.append({ buttonIndex, QString() });
}

void ScriptedAlertService::setNextAnswer(QString buttonText)
{
    m_answers.append({ AlertAnswer::dismissed, std::move(buttonText) });
}

void ScriptedAlertService::clearRecords()
{
    m_banners.clear();
    m_questions.clear();
}

} // namespace corvane

#include "moc_AlertService.cpp"
