// The speech model list over a catalogue in a temporary folder; the screenshot goes under the build
// folder ("artifacts/speech-models.png").
#include "ui/audio/SpeechModelListView.h"
#include "audio/SpeechModelCatalogue.h"
#include "foundation/UserDefaults.h"
#include "platform/AlertService.h"
#include "platform/SpeechTranscription.h"
#include "platform/WhisperRecognizer.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"
#include "testing/TinyWhisperModel.h"
#include "testing/ViewChecks.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace corvane {
namespace {

// Checks the speech model list from the outside: rows and buttons are found by object name,
// clicked, and compared with label texts, files on disk and the catalogue's state. SetUp() puts a
// tiny model file into a temporary folder, builds a catalogue over it with a scripted server as
// the model host, waits until the file has been checked and only then shows the view, so the
// fixture's tests start with Tiny on disk. After a click, settle() has to run before widgets are
// looked up again, because rows can be replaced. Questions and banners go to a scripted alert
// service. The action label's rule is also tested alone, without the fixture.
class SpeechModelListViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The labels "Use" and "Selected" expected below hold only where the engine can run;
        // elsewhere a downloaded model reads "Unavailable on this processor".
        ASSERT_TRUE(WhisperRecognizer::processorRunsEngine());
        const QByteArray tiny = test::TinyWhisperModel {}.bytes();
        // QFile::open() creates the file but not its folder, so the folder has to come first.
        QDir().mkpath(dir.filePath(QStringLiteral("AudioModels")));
        QFile file(dir.filePath(QStringLiteral("AudioModels/Tiny.bin")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(tiny);
        // Closing writes out what is still buffered, so the catalogue hashes the whole file.
        file.close();
        // The shipped catalogue, with Tiny pinned to the test's own model.
        QList<SpeechModelEntry> models = shippedSpeechModels();
        for (SpeechModelEntry& e : models) {
            if (e.name == QLatin1String("Tiny")) {
                // Size and hash both come from the bytes just written, so the file on disk matches
                // its entry. The other entries keep their shipped values.
                e.size = tiny.size();
                e.sha256 = QString::fromLatin1(QCryptographicHash::hash(tiny, QCryptographicHash::Sha256).toHex());
            }
        }
        // Downloads are requested below this address, so Base is fetched as /models/ggml-base.bin,
        // the path that the refused download answers.
        catalogue = std::make_unique<SpeechModelCatalogue>(*settings, dir.filePath(QStringLiteral("AudioModels")),
            server.url(QStringLiteral("/models/")), builtIn, models);
        // A model file put in place by hand is taken once its hash is checked.
        ASSERT_TRUE(async_test::processEventsUntil([this] { return !catalogue->isChecking(QStringLiteral("Tiny")); }));
        // Built after the check has ended, so the first rows already show Tiny as a model on disk.
        view = std::make_unique<SpeechModelListView>(*catalogue, alerts);
        view->resize(760, 520);
        view->show();
        settle();
    }

    void settle()
    {
        // processEvents() does not carry out deferred deletions by itself, so they are flushed
        // first, for all objects. Without this, rows given to deleteLater() would still be found
        // by findChildren().
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // Finds the live row of a model, or null. A row on its way out can still be in the object
    // tree, so hidden rows and rows that are not direct children of the view are passed over. The
    // hidden flag is the widget's own, while isVisible() would also depend on its parents.
    QWidget* row(const QString& name) const
    {
        for (QWidget* w : view->findChildren<QWidget*>(QStringLiteral("speechModelRow"))) {
            if (w->property("modelName").toString() == name && !w->testAttribute(Qt::WA_WState_Hidden)
                && w->parent() == view.get()) {
                return w;
            }
        }
        return nullptr;
    }

    // Looks the button up anew on each call, because a pointer kept across settle() may belong to
    // a deleted row. The row has to exist, which is why the first test asserts row(name) before
    // asking for its action.
    QPushButton* action(const QString& name) const
    {
        return row(name)->findChild<QPushButton*>(QStringLiteral("action"));
    }
    // Null is a meaningful answer here: the row offers nothing to delete.
    QToolButton* trash(const QString& name) const
    {
        return row(name)->findChild<QToolButton*>(QStringLiteral("delete"));
    }

    // Members are destroyed in reverse order, so the view goes before the catalogue and alerts it
    // refers to, the catalogue before its settings and server, and the folder last.
    QTemporaryDir dir;
    test::ScriptedServer server;
    std::unique_ptr<UserDefaults> settings = UserDefaults::createTemporary();
    // Its answer does not matter. The tests only compare its identity with the engine in use.
    std::shared_ptr<ScriptedSpeechRecognizer> builtIn = std::make_shared<ScriptedSpeechRecognizer>(
        [](std::span<const float>, const QString&) -> Result<QString> { return QString(); });
    ScriptedAlertService alerts;
    std::unique_ptr<SpeechModelCatalogue> catalogue;
    std::unique_ptr<SpeechModelListView> view;
};

TEST_F(SpeechModelListViewTest, RowsShowWhatEachModelCanDoHere)
{
    // The model on this computer is the one in use while the user chose none.
    const std::vector<std::pair<QString, QString>> labels {
        { builtInSpeechModelName, QStringLiteral("Use") },
        { QStringLiteral("Base"), QStringLiteral("Download") },
        { QStringLiteral("Tiny"), QStringLiteral("Selected") },
        { QStringLiteral("Small"), QStringLiteral("Download") },
        { QStringLiteral("Large-v3-turbo"), QStringLiteral("Download") },
    };
    for (const auto& [name, label] : labels) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_NE(row(name), nullptr);
        EXPECT_EQ(action(name)->text(), label);
        EXPECT_TRUE(action(name)->isEnabled());
        EXPECT_FALSE(row(name)->findChild<QLabel*>(QStringLiteral("description"))->text().contains(u"unavailable"));
    }
    EXPECT_EQ(row(QStringLiteral("Tiny"))->findChild<QProgressBar*>(QStringLiteral("progress"))->value(), 1000)
        << "a model on disk shows a full bar";
    // Only a model with a file on disk can be deleted: Base has not been downloaded, and the
    // built-in one is no download.
    EXPECT_NE(trash(QStringLiteral("Tiny")), nullptr);
    EXPECT_EQ(trash(QStringLiteral("Base")), nullptr);
    EXPECT_EQ(trash(builtInSpeechModelName), nullptr);

    // Choosing another model moves "Selected" away from Tiny, which falls back to "Use" because
    // its file is still there.
    QTest::mouseClick(action(builtInSpeechModelName), Qt::LeftButton);
    settle();
    EXPECT_EQ(action(builtInSpeechModelName)->text(), QStringLiteral("Selected"));
    EXPECT_EQ(action(QStringLiteral("Tiny"))->text(), QStringLiteral("Use"));
    EXPECT_EQ(catalogue->engine()->current(), builtIn) << "the English engine hears once it is chosen";

    int recommended = 0;
    // Counts over the whole view, so a second mark in any row would show. The settle() above
    // matters here too, since labels of discarded rows would be counted as well.
    for (QLabel* label : view->findChildren<QLabel*>()) {
        recommended += label->text() == QLatin1String("(Recommended)") ? 1 : 0;
    }
    EXPECT_EQ(recommended, 1);

    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    corvane::test::view_checks::checkedShot(view.get(), folder + QStringLiteral("/speech-models.png"));
}

TEST_F(SpeechModelListViewTest, DeletingAsksFirstAndOnlyYesDeletes)
{
    // The answer has to be in place before the click that raises the question.
    alerts.setNextAnswer(QStringLiteral("No"));
    QTest::mouseClick(trash(QStringLiteral("Tiny")), Qt::LeftButton);
    settle();
    ASSERT_EQ(alerts.questions().size(), 1);
    EXPECT_EQ(alerts.questions().first().title, QStringLiteral("Are you sure you want to delete Tiny Model?"));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("AudioModels/Tiny.bin"))));

    alerts.setNextAnswer(QStringLiteral("Yes"));
    // The button is looked up again, and is still there because "No" left the file alone.
    QTest::mouseClick(trash(QStringLiteral("Tiny")), Qt::LeftButton);
    settle();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("AudioModels/Tiny.bin"))));
    // The row itself stays after the deletion; it only loses its delete button, and its bar goes
    // from 1000 back to 0.
    EXPECT_EQ(trash(QStringLiteral("Tiny")), nullptr);
    EXPECT_EQ(row(QStringLiteral("Tiny"))->findChild<QProgressBar*>(QStringLiteral("progress"))->value(), 0);
}

// A download that is refused says why where the user pressed (in its row, and in a banner), and
// leaves the row offering Download again.
TEST_F(SpeechModelListViewTest, ARefusedDownloadSaysWhyInItsRowAndABanner)
{
    // The status is 200, so the transfer itself succeeds and the refusal has to come from the
    // content: this short page is not the published model.
    server.on("GET", QStringLiteral("/models/ggml-base.bin"),
        test::ScriptedResponse { 200, { { "Content-Type", "text/html" } }, "<html>Sign in</html>" });
    QTest::mouseClick(action(QStringLiteral("Base")), Qt::LeftButton);
    // The download ends some time after the click, and the banner is the sign of its end. Only
    // then are the rows settled and read.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !alerts.banners().isEmpty(); }));
    settle();
    const Banner banner = alerts.banners().first();
    EXPECT_EQ(banner.kind, BannerKind::Error);
    EXPECT_EQ(banner.title, QStringLiteral("The Base model was not downloaded"));
    EXPECT_TRUE(banner.message.contains(QLatin1String("not the published Base model"))) << banner.message.toStdString();
    EXPECT_EQ(action(QStringLiteral("Base"))->text(), QStringLiteral("Download"));
    auto* said = row(QStringLiteral("Base"))->findChild<QLabel*>(QStringLiteral("downloadError"));
    ASSERT_NE(said, nullptr);
    EXPECT_EQ(said->text(), banner.message);
    // The reason belongs to the row that was pressed and does not spread to other rows.
    EXPECT_EQ(row(QStringLiteral("Small"))->findChild<QLabel*>(QStringLiteral("downloadError")), nullptr);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("AudioModels/Base.bin"))));

    // Pressed again, the row says the download is under way until its end, and the old reason goes.
    test::ScriptedResponse slow { 200, { { "Content-Type", "text/html" } }, "<html>Sign in</html>" };
    // Holding the answer back for 400 ms leaves time to see the row while the download is under
    // way; an immediate answer could end it before the checks.
    slow.delay = std::chrono::milliseconds(400);
    server.on("GET", QStringLiteral("/models/ggml-base.bin"), slow);
    QTest::mouseClick(action(QStringLiteral("Base")), Qt::LeftButton);
    settle();
    EXPECT_EQ(action(QStringLiteral("Base"))->text(), QStringLiteral("Cancel")) << "the press is answered at once";
    EXPECT_EQ(row(QStringLiteral("Base"))->findChild<QLabel*>(QStringLiteral("downloadError")), nullptr);
    auto* status = row(QStringLiteral("Base"))->findChild<QLabel*>(QStringLiteral("downloadStatus"));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), QStringLiteral("Connecting to the model host…"));
    // The same button now reads "Cancel", so this second click stops the download and the row
    // offers it again.
    QTest::mouseClick(action(QStringLiteral("Base")), Qt::LeftButton);
    settle();
    EXPECT_FALSE(catalogue->isDownloading(QStringLiteral("Base")));
    EXPECT_EQ(action(QStringLiteral("Base"))->text(), QStringLiteral("Download"));
}

TEST(SpeechModelActionLabel, FollowsTheModelState)
{
    // Builds an entry that can be downloaded unless a test changes it. The name M is what the
    // second argument of actionLabel(), the chosen model, is compared with.
    auto entry = [](bool runs, bool downloaded, double progress) {
        SpeechModelEntry e;
        e.name = QStringLiteral("M");
        e.size = 1000;
        // A SHA-256 hash has 64 hex digits. What counts below is that the hash is not empty.
        e.sha256 = QString(64, u'a');
        e.runsHere = runs;
        e.isDownloaded = downloaded;
        e.progress = progress;
        return e;
    };
    EXPECT_EQ(SpeechModelListView::actionLabel(entry(true, false, 0), {}), QStringLiteral("Download"));
    EXPECT_EQ(SpeechModelListView::actionLabel(entry(true, false, 0.3), {}), QStringLiteral("Cancel"));
    // A started download can be cancelled even where the model cannot run.
    EXPECT_EQ(SpeechModelListView::actionLabel(entry(false, false, 0.3), {}), QStringLiteral("Cancel"));
    EXPECT_EQ(SpeechModelListView::actionLabel(entry(true, true, 1), QStringLiteral("X")), QStringLiteral("Use"));
    EXPECT_EQ(SpeechModelListView::actionLabel(entry(true, true, 1), QStringLiteral("M")), QStringLiteral("Selected"));
    // Not being able to run outweighs being chosen: the name matches, yet the label is not
    // "Selected".
    EXPECT_EQ(SpeechModelListView::actionLabel(entry(false, true, 1), QStringLiteral("M")),
        QStringLiteral("Unavailable on this processor"));
    SpeechModelEntry unpublished = entry(true, false, 0);
    // An entry without a hash offers no download, although it runs here and is not on disk.
    unpublished.sha256.clear();
    EXPECT_EQ(SpeechModelListView::actionLabel(unpublished, {}), QStringLiteral("No download"));
}

} // namespace
} // namespace corvane
