#include "platform/AlertService.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTimer>

namespace corvane {
namespace {

const AlertQuestion quitQuestion { QStringLiteral("Are you sure you want to quit?"), QString(),
    { QStringLiteral("Quit"), QStringLiteral("Cancel") }, AlertStyle::Warning };

// Plays the part of the view that shows questions: answers each one later, from the event loop.
class AnsweringView : public QObject
{
public:
    AnsweringView(SignalAlertService& service, int choice)
    {
        connect(&service, &SignalAlertService::questionRequested, this,
            [&service, choice, this](quint64 id, const AlertQuestion& q) {
                shown.append(q);
                QTimer::singleShot(0, this, [&service, id, choice] { service.answer(id, AlertAnswer { choice }); });
            });
    }
    QList<AlertQuestion> shown;
};

TEST(SignalAlertService, BannersReachTheViewsAsSent)
{
    SignalAlertService service;
    QSignalSpy banners(&service, &SignalAlertService::bannerRequested);
    service.showError(QStringLiteral("Indexing failed"), QStringLiteral("The file could not be read."));
    service.showSuccess(QStringLiteral("All data indexed"));
    ASSERT_EQ(banners.count(), 2);
    const Banner first = banners.at(0).at(0).value<Banner>();
    EXPECT_EQ(first.kind, BannerKind::Error);
    EXPECT_EQ(first.message, QStringLiteral("The file could not be read."));
    EXPECT_EQ(banners.at(1).at(0).value<Banner>().kind, BannerKind::Success);
}

TEST(SignalAlertService, QuestionWaitsForTheViewsAnswer)
{
    SignalAlertService service;
    AnsweringView view(service, 1);
    const AlertAnswer answer = QCoro::waitFor(service.ask(quitQuestion));
    EXPECT_EQ(answer.index, 1);
    ASSERT_EQ(view.shown.size(), 1);
    EXPECT_EQ(view.shown.first(), quitQuestion);
    EXPECT_EQ(service.pendingCount(), 0);
}

TEST(SignalAlertService, AnswerGivenWhileTheQuestionIsBeingShownIsKept)
{
    SignalAlertService service;
    QObject view;
    QObject::connect(&service, &SignalAlertService::questionRequested, &view,
        [&service](quint64 id, const AlertQuestion&) { service.answer(id, AlertAnswer { 0 }); });
    EXPECT_EQ(QCoro::waitFor(service.ask(quitQuestion)).index, 0);
}

TEST(SignalAlertService, TwoQuestionsGetTheirOwnAnswers)
{
    SignalAlertService service;
    QList<quint64> ids;
    QObject view;
    QObject::connect(&service, &SignalAlertService::questionRequested, &view,
        [&ids](quint64 id, const AlertQuestion&) { ids.append(id); });
    auto first = service.ask(quitQuestion);
    auto second = service.ask(quitQuestion);
    ASSERT_EQ(ids.size(), 2);
    service.answer(ids[1], AlertAnswer { 1 });
    service.answer(ids[1], AlertAnswer { 0 });
    service.answer(ids[0], AlertAnswer { 0 });
    EXPECT_EQ(QCoro::waitFor(std::move(second)).index, 1) << "a second answer to one question is ignored";
    EXPECT_EQ(QCoro::waitFor(std::move(first)).index, 0);
}

TEST(SignalAlertService, NobodyToShowItOrServiceGoneMeansDismissed)
{
    SignalAlertService unseen;
    EXPECT_TRUE(QCoro::waitFor(unseen.ask(quitQuestion)).isDismissed());

    auto service = std::make_unique<SignalAlertService>();
    QObject view;
    QObject::connect(
        service.get(), &SignalAlertService::questionRequested, &view, [](quint64, const AlertQuestion&) {});
    auto pending = service->ask(quitQuestion);
    service.reset();
    EXPECT_TRUE(QCoro::waitFor(std::move(pending)).isDismissed());
}

TEST(ScriptedAlertService, AnswersFromTheScriptInOrderAndRecordsEverything)
{
    ScriptedAlertService alerts;
    alerts.setNextAnswer(QStringLiteral("Quit"));
    alerts.setNextAnswer(1);
    alerts.setNextAnswer(QStringLiteral("Close"));
    alerts.setNextAnswer(5);

    EXPECT_EQ(QCoro::waitFor(alerts.ask(quitQuestion)).index, 0);
    EXPECT_EQ(QCoro::waitFor(alerts.ask(quitQuestion)).index, 1);
    EXPECT_TRUE(QCoro::waitFor(alerts.ask(quitQuestion)).isDismissed()) << "a label the question does not offer";
    EXPECT_TRUE(QCoro::waitFor(alerts.ask(quitQuestion)).isDismissed()) << "an index past the buttons";
    EXPECT_TRUE(QCoro::waitFor(alerts.ask(quitQuestion)).isDismissed()) << "script exhausted";
    EXPECT_EQ(alerts.questions().size(), 5);

    alerts.showWarning(QStringLiteral("Offline"));
    ASSERT_EQ(alerts.banners().size(), 1);
    EXPECT_EQ(
        alerts.banners().first(), (Banner { BannerKind::Warning, QStringLiteral("Offline"), QString(), QString() }));
}

} // namespace
} // namespace corvane
