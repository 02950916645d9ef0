/*
 * Drives the participant sheet through its model and checks what it shows while the cloud refuses
 * its calls. Each test gets its own temporary directory, cloud double, model and view, so nothing
 * carries over. Participants and load state flow from the model into the header, rows and notice;
 * a click on the stop button passes through the scripted alert service first, so its answer has to
 * be set before the click. Results that need the event loop are awaited with processEventsUntil,
 * and the rest is checked straight after the call.
 */
#include "ui/brain/iCloudParticipantList.h"

#include "foundation/UserDefaults.h"
#include "platform/AlertService.h"
#include "platform/CloudDatabaseDouble.h"
#include "store/ParticipantListModel.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ViewChecks.h"
#include "ui/kit/SubmitButtonView.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace corvane::ui {
namespace {

// A signed-out cloud: the list can be driven through its model and every cloud call fails.
class ParticipantListViewTest : public testing::Test
{
protected:
    ParticipantListViewTest()
        : cloud(CloudDatabaseDouble::newWorld(), QStringLiteral("alice"), QStringLiteral("Alice"),
            dir.filePath(QStringLiteral("downloads")))
        , defaults(UserDefaults::createTemporary())
    {
        cloud.setSignedIn(false);
        services.cloud = &cloud;
        services.defaults = defaults.get();
        services.brainsDirectory = dir.filePath(QStringLiteral("brains"));
        services.alerts = &alerts;
        model = std::make_unique<ParticipantListModel>(services, QStringLiteral("Notes"), QStringLiteral("id-1"));
        view = std::make_unique<iCloudParticipantList>(model.get());
    }

    static CloudParticipant person(std::optional<QString> name)
    {
        CloudParticipant p;
        // Read before the move below takes the string. A person without a name gets the record
        // name "anon" and no given name, which the list shows as "Unknown".
        p.userRecordName = name.value_or(QStringLiteral("anon"));
        p.givenName = std::move(name);
        return p;
    }

    // Declared first because `cloud` takes its download path from it during construction.
    // Destruction runs backwards, so the view goes before the model it was built on, and the
    // directory goes last.
    QTemporaryDir dir;
    CloudDatabaseDouble cloud;
    std::unique_ptr<UserDefaults> defaults;
    ScriptedAlertService alerts;
    ShareServices services;
    std::unique_ptr<ParticipantListModel> model;
    std::unique_ptr<iCloudParticipantList> view;
};

TEST_F(ParticipantListViewTest, EmptyListShowsACountOfZeroAndKeepsItsMinimumHeight)
{
    view->show();
    EXPECT_EQ(view->headerText(), QStringLiteral("Shared users(0)"));
    EXPECT_EQ(view->rowCount(), 0);
    EXPECT_GE(view->height(), 100);
    EXPECT_LE(view->maximumHeight(), 300);
}

TEST_F(ParticipantListViewTest, RowsFollowTheModelWithUnknownNamesAndAlternatingTint)
{
    // The view is already built and no events are processed before the checks, so the new list has
    // to reach the rows within the set() call.
    model->participants.set({ person(QStringLiteral("Bob")), person(std::nullopt), person(QStringLiteral("Dana")) });
    EXPECT_EQ(view->headerText(), QStringLiteral("Shared users(3)"));
    ASSERT_EQ(view->rowCount(), 3);
    EXPECT_EQ(view->nameAt(0), QStringLiteral("Bob"));
    EXPECT_EQ(view->nameAt(1), QStringLiteral("Unknown"));
    EXPECT_EQ(view->nameAt(2), QStringLiteral("Dana"));
    EXPECT_TRUE(view->rowAt(0)->autoFillBackground());
    EXPECT_FALSE(view->rowAt(1)->autoFillBackground());
    EXPECT_TRUE(view->rowAt(2)->autoFillBackground());

    // Going from three people to one shows that old rows are taken away, not just added to.
    model->participants.set({ person(QStringLiteral("Eve")) });
    EXPECT_EQ(view->rowCount(), 1);
    EXPECT_EQ(view->headerText(), QStringLiteral("Shared users(1)"));
}

TEST_F(ParticipantListViewTest, FetchThatFailsSaysSoInTheList)
{
    // Both cases end in the same failed fetch; what was loaded before decides the wording. With
    // Bob already there, his row stays and the notice says the list may be out of date.
    const struct
    {
        const char* name;
        QList<CloudParticipant> before;
        const char* notice;
        int rows;
    } cases[] = {
        { "nothing loaded before", {}, "could not be loaded", 0 },
        { "an earlier list", { person(QStringLiteral("Bob")) }, "may be out of date", 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model = std::make_unique<ParticipantListModel>(services, QStringLiteral("Notes"), QStringLiteral("id-1"));
        model->participants.set(c.before);
        view = std::make_unique<iCloudParticipantList>(model.get());
        view->show();
        // No line here asks for a fetch: building and showing the view is enough to start one, and
        // the signed-out cloud makes it fail.
        ASSERT_TRUE(async_test::processEventsUntil(
            [&] { return model->loadState.get() == ParticipantListModel::LoadState::Failed; }));
        EXPECT_TRUE(view->noticeText().contains(QLatin1String(c.notice))) << view->noticeText().toStdString();
        EXPECT_EQ(view->rowCount(), c.rows);
        auto* notice = view->findChild<QWidget*>(QStringLiteral("participantListNotice"));
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->isVisible());
    }
    // The notice stands with the list and the stop button at the sheet's size, none of them cut.
    view->resize(360, 200);
    corvane::test::view_checks::checkedShot(
        view.get(), corvane::test::view_checks::artifactPath(QStringLiteral("participant-list-failed.png")));
}

TEST_F(ParticipantListViewTest, StopAsksFirstAndDecliningChangesNothing)
{
    QSignalSpy closes(view.get(), &iCloudParticipantList::closeRequested);
    view->show();
    auto* button = view->findChild<SubmitButtonView*>();
    ASSERT_NE(button, nullptr);
    alerts.setNextAnswer(QStringLiteral("Cancel"));
    // Counted before the click, so the check below does not depend on how many calls were made
    // while the sheet opened.
    const int deletesBefore = cloud.calls(QStringLiteral("deleteRecord"));
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !alerts.questions().isEmpty(); }));
    EXPECT_EQ(alerts.questions().at(0).title, QStringLiteral("Stop sharing “Notes”?"));
    EXPECT_EQ(cloud.calls(QStringLiteral("deleteRecord")), deletesBefore);
    EXPECT_EQ(closes.count(), 0);
    EXPECT_TRUE(view->errorText().isEmpty());
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(ParticipantListViewTest, FailedStopStaysOpenAndSaysSo)
{
    QSignalSpy closes(view.get(), &iCloudParticipantList::closeRequested);
    view->show();
    auto* button = view->findChild<SubmitButtonView*>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Stop sharing"));
    // This names the alert's button, spelled with a capital S in "Sharing", unlike the button on
    // the sheet. It lets the stop go ahead to the cloud, where it fails.
    alerts.setNextAnswer(QStringLiteral("Stop Sharing"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(async_test::processEventsUntil([&] { return !view->errorText().isEmpty(); }));
    EXPECT_EQ(closes.count(), 0);
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(ParticipantListViewTest, ModelThatEndedTheShareClosesTheSheet)
{
    QSignalSpy closes(view.get(), &iCloudParticipantList::closeRequested);
    Q_EMIT model->closeRequested();
    // Counted with no events processed in between, so the view must pass the model's signal on
    // directly, and once.
    EXPECT_EQ(closes.count(), 1);
}

} // namespace
} // namespace corvane::ui

namespace corvane::ui {
namespace {

TEST_F(ParticipantListViewTest, RendersHeaderButtonAndRows)
{
    model->participants.set({ person(QStringLiteral("Bob")), person(std::nullopt), person(QStringLiteral("Dana")) });
    view->resize(360, 200);
    view->show();
    const QImage shot = corvane::test::view_checks::checkedShot(
        view.get(), corvane::test::view_checks::artifactPath(QStringLiteral("participant-list.png")));
    ASSERT_FALSE(shot.isNull());
    // The stop button is filled with the primary colour somewhere in the top row.
    const QColor primary = CorvaneTheme::Primary::p500().current();
    bool found = false;
    for (int x = shot.width() / 2; x < shot.width() && !found; ++x) {
        for (int y = 0; y < 60 && !found; ++y) {
            // Only an exact match counts, so blended edge pixels do not. In an image 360 pixels
            // wide the search covers x from 180 to 359 and stops at the first hit.
            found = shot.pixelColor(x, y) == primary;
        }
    }
    EXPECT_TRUE(found);
}

} // namespace
} // namespace corvane::ui
