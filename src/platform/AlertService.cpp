#include "platform/AlertService.h"

#include "foundation/DebugLog.h"

#include <QCoro/QCoroFuture>

namespace corvane {

AlertService::~AlertService() = default;

SignalAlertService::~SignalAlertService()
{
    const auto open = std::exchange(m_pending, {});
    for (const auto& promise : open) {
        promise->addResult(AlertAnswer {});
        promise->finish();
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
    // A promise rather than a signal: the answer may arrive while the question is still being
    // emitted, and the waiting side resumes from the event loop, never inside a view's call.
    auto promise = std::make_shared<QPromise<AlertAnswer>>();
    promise->start();
    QFuture<AlertAnswer> future = promise->future();
    m_pending.insert(id, promise);
    Q_EMIT questionRequested(id, question);
    co_return co_await future;
}

void SignalAlertService::answer(quint64 questionId, AlertAnswer choice)
{
    const auto promise = m_pending.take(questionId);
    if (!promise) {
        return;
    }
    promise->addResult(choice);
    promise->finish();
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
    co_return AlertAnswer { next.index, question.asksForSecret ? next.input : QString() };
}

void ScriptedAlertService::setNextAnswer(int buttonIndex)
{
    m_answers.append({ buttonIndex, QString(), QString() });
}

void ScriptedAlertService::setNextAnswer(int buttonIndex, QString input)
{
    m_answers.append({ buttonIndex, QString(), std::move(input) });
}

void ScriptedAlertService::setNextAnswer(QString buttonText)
{
    m_answers.append({ AlertAnswer::dismissed, std::move(buttonText), QString() });
}

void ScriptedAlertService::clearRecords()
{
    // Callers clear between the cases of a table: an answer one case scripted but never used must
    // not answer the next case's question.
    m_answers.clear();
    m_banners.clear();
    m_questions.clear();
}

} // namespace corvane

#include "moc_AlertService.cpp"
