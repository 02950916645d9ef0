// The speech model list over a catalogue in a temporary folder; the screenshot goes under the build
// folder ("artifacts/speech-models.png").
#include "ui/audio/SpeechModelListView.h"
#include "audio/SpeechModelCatalogue.h"
#include "foundation/UserDefaults.h"
#include "platform/AlertService.h"
#include "platform/SpeechTranscription.h"
#include "support/ViewChecks.h"

#include <QCoreApplication>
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

class SpeechModelListViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(dir.filePath(QStringLiteral("AudioModels")));
        QFile tiny(dir.filePath(QStringLiteral("AudioModels/Tiny.bin")));
        ASSERT_TRUE(tiny.open(QIODevice::WriteOnly));
        tiny.write("lmgg");
        tiny.close();
        catalogue = std::make_unique<SpeechModelCatalogue>(*settings, dir.filePath(QStringLiteral("AudioModels")),
            QUrl(QStringLiteral("http://127.0.0.1:9/")), builtIn);
        view = std::make_unique<SpeechModelListView>(*catalogue, alerts);
        view->resize(760, 520);
        view->show();
        settle();
    }

    void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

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

    QPushButton* action(const QString& name) const
    {
        return row(name)->findChild<QPushButton*>(QStringLiteral("action"));
    }
    QToolButton* trash(const QString& name) const
    {
        return row(name)->findChild<QToolButton*>(QStringLiteral("delete"));
    }

    QTemporaryDir dir;
    std::unique_ptr<UserDefaults> settings = UserDefaults::createTemporary();
    std::shared_ptr<ScriptedSpeechRecognizer> builtIn = std::make_shared<ScriptedSpeechRecognizer>(
        [](std::span<const float>, const QString&) -> Result<QString> { return QString(); });
    ScriptedAlertService alerts;
    std::unique_ptr<SpeechModelCatalogue> catalogue;
    std::unique_ptr<SpeechModelListView> view;
};

TEST_F(SpeechModelListViewTest, RowsShowWhatEachModelCanDoHere)
{
    const std::vector<std::pair<QString, QString>> labels {
        { builtInSpeechModelName, QStringLiteral("Selected") },
        { QStringLiteral("Base"), QStringLiteral("Unavailable on Linux") },
        { QStringLiteral("Tiny"), QStringLiteral("Unavailable on Linux") },
        { QStringLiteral("Small"), QStringLiteral("Unavailable on Linux") },
    };
    for (const auto& [name, label] : labels) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_NE(row(name), nullptr);
        EXPECT_EQ(action(name)->text(), label);
        EXPECT_EQ(action(name)->isEnabled(), label != QLatin1String("Unavailable on Linux"));
    }
    EXPECT_EQ(row(QStringLiteral("Tiny"))->findChild<QProgressBar*>(QStringLiteral("progress"))->value(), 1000)
        << "a model on disk shows a full bar";
    EXPECT_NE(trash(QStringLiteral("Tiny")), nullptr) << "a model on disk can be deleted even if it cannot run";
    EXPECT_EQ(trash(QStringLiteral("Base")), nullptr);
    EXPECT_EQ(trash(builtInSpeechModelName), nullptr);
    EXPECT_TRUE(row(QStringLiteral("Base"))
                    ->findChild<QLabel*>(QStringLiteral("description"))
                    ->text()
                    .contains(QLatin1String("unavailable on Linux")));

    int recommended = 0;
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
    alerts.setNextAnswer(QStringLiteral("No"));
    QTest::mouseClick(trash(QStringLiteral("Tiny")), Qt::LeftButton);
    settle();
    ASSERT_EQ(alerts.questions().size(), 1);
    EXPECT_EQ(alerts.questions().first().title, QStringLiteral("Are you sure you want to delete Tiny Model?"));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("AudioModels/Tiny.bin"))));

    alerts.setNextAnswer(QStringLiteral("Yes"));
    QTest::mouseClick(trash(QStringLiteral("Tiny")), Qt::LeftButton);
    settle();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("AudioModels/Tiny.bin"))));
    EXPECT_EQ(trash(QStringLiteral("Tiny")), nullptr);
    EXPECT_EQ(row(QStringLiteral("Tiny"))->findChild<QProgressBar*>(QStringLiteral("progress"))->value(), 0);
}

TEST(SpeechModelActionLabel, FollowsTheModelState)
{
    auto entry = [](bool runs, bool downloaded, double progress) {
        SpeechModelEntry e;
        e.name = QStringLiteral("M");
        e.runsHere = runs;
        e.isDownloaded = downloaded;
        e.progress = progress;
        return e;
    };
    EXPECT_EQ(SpeechModelListView::actionLabel(entry(true, false, 0), {}), QStringLiteral("Download"));
    EXPECT_EQ(SpeechModelListView::actionLabel(entry(true, false, 0.3), {}), QStringLiteral("Cancel"));
    EXPECT_EQ(SpeechModelListView::actionLabel(entry(false, false, 0.3), {}), QStringLiteral("Cancel"));
    EXPECT_EQ(SpeechModelListView::actionLabel(entry(true, true, 1), QStringLiteral("X")), QStringLiteral("Use"));
    EXPECT_EQ(SpeechModelListView::actionLabel(entry(true, true, 1), QStringLiteral("M")), QStringLiteral("Selected"));
    EXPECT_EQ(SpeechModelListView::actionLabel(entry(false, true, 1), QStringLiteral("M")),
        QStringLiteral("Unavailable on Linux"));
}

} // namespace
} // namespace corvane
