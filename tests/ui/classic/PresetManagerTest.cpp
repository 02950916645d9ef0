/*
 * Runs the preset window against a real object store in a temporary directory, with doubles for
 * the search index, the alerts and the model. Creating, saving and deleting are followed through
 * three places that must stay in step: the stored presets, the search index and the menu. Edits
 * live in a draft until Save, and a fill by the model changes just that draft. Filling and
 * deleting finish asynchronously, so those tests run the event loop until the result shows.
 */
#include "ui/classic/PresetManager.h"

#include "ClassicTestSupport.h"
#include "foundation/UserDefaults.h"
#include "platform/AlertService.h"
#include "platform/DesktopSearchIndex.h"
#include "redaction/ProgramText.h"
#include "store/ObjectStore.h"
#include "store/StoreContext.h"
#include "store/StoreSchemas.h"
#include "testing/AsyncTestSupport.h"
#include "ui/kit/SubmitButtonView.h"
#include "ui/kit/TextFields.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTimer>

namespace corvane::ui {
namespace {

using async_test::processEventsUntil;

// A model double: answers each request with the scripted result once the test releases it.
struct FillDouble
{
    QStringList prompts;
    // Taken from the front, one for each request. With none left the model answers successfully
    // with an empty string.
    QList<Result<QString>> answers;

    // Static with an explicit pointer, so the coroutine frame holds its own copy of it and does
    // not depend on the lambda that started it. The double itself must live until the answer is
    // taken.
    static QCoro::Task<Result<QString>> answer(FillDouble* self)
    {
        // The short sleep makes the coroutine suspend, so the click returns while the request is
        // still open and a test can see isFilling() as true. The answer comes once the event loop
        // runs.
        auto waiting = QCoro::sleepFor(std::chrono::milliseconds(1));
        co_await std::move(waiting);
        co_return self->answers.isEmpty() ? Result<QString>(QString()) : self->answers.takeFirst();
    }
    PresetManagerServices::Fill fill()
    {
        FillDouble* self = this;
        // Not a coroutine itself, so the prompt is recorded during the call, before the answer is
        // waited for.
        return [self](QString prompt) {
            self->prompts.append(prompt);
            return answer(self);
        };
    }
};

class PresetManagerTest : public ::testing::Test
{
protected:
    // Without a fill the service is an empty function, which stands for an installation with no
    // model to ask. The view works on the fixture's members, so it has to be destroyed before
    // them.
    std::unique_ptr<PresetManager> make(bool withFill = true)
    {
        PresetManagerServices services { store.viewContext(), index, alerts, *defaults,
            withFill ? model.fill() : PresetManagerServices::Fill(), [this] { ++menuRebuilds; }, opened.opener() };
        auto view = std::make_unique<PresetManager>(std::move(services));
        view->resize(760, 700);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return view;
    }
    // Fetches anew at each call, so it shows what was stored and not what the editor holds. A
    // failed fetch reads as an empty list.
    QList<PresetData> stored() { return store.viewContext().fetch<PresetData>().valueOr({}); }

    // Declared before the store, which needs its path to open; members are destroyed in reverse,
    // so the directory is removed after the store is gone.
    QTemporaryDir dir;
    ObjectStore store { mainStoreDefinition(), mainStoreProfile(), dir.filePath(QStringLiteral("store")),
        StoreServices() };
    RecordingDesktopSearchIndex index;
    ScriptedAlertService alerts;
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    FillDouble model;
    classic_test::OpenedUrls opened;
    int menuRebuilds = 0;
};

TEST_F(PresetManagerTest, AnEmptyStoreInvitesAndCreatingOpensTheNewPresetsEditor)
{
    auto view = make();
    EXPECT_EQ(view->emptyNote(),
        u"Add a new preset by clicking the '+' at the left bottom of the window.\n\nPresets allow you to define "
        u"content template.");
    // Set after the window was built, so the address has to be read when the button is clicked.
    defaults->setValue(PresetManager::helpUrlKey, QStringLiteral("https://help.corvane.example/presets"));
    QTest::mouseClick(view->findChild<QPushButton*>(QStringLiteral("presetsLearnMore")), Qt::LeftButton);
    EXPECT_EQ(opened.urls, QList<QUrl> { QUrl(QStringLiteral("https://help.corvane.example/presets")) });

    QTest::mouseClick(view->createButton(), Qt::LeftButton);
    ASSERT_EQ(stored().size(), 1);
    EXPECT_EQ(stored().first().language, QStringLiteral("English")) << "no template language set yet";
    EXPECT_EQ(menuRebuilds, 1);
    EXPECT_EQ(view->emptyNote(), QString()) << "the editor shows";
    EXPECT_EQ(view->titleField()->text(), u"NEW");
    EXPECT_EQ(view->instructionEditor()->string(), u"Write a blog post on TITLE");
    EXPECT_EQ(view->list()->count(), 1);
    EXPECT_FALSE(view->saveButton()->isActionDisabled());

    // Ctrl+A selects the old title, so the keys that follow replace it and are not added to it.
    QTest::keyClick(view->titleField(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(view->titleField(), QStringLiteral("   "));
    EXPECT_TRUE(view->saveButton()->isActionDisabled()) << "a title of spaces cannot be saved";
    EXPECT_EQ(view->list()->item(0)->text(), u"   ") << "the row follows the typing";
    QTest::keyClick(view->titleField(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(view->titleField(), QStringLiteral("Press release"));
    QTest::mouseClick(view->saveButton(), Qt::LeftButton);
    EXPECT_EQ(stored().first().title, QStringLiteral("Press release"));
    // One rebuild for creating and one for saving; the typing in between must not add any.
    EXPECT_EQ(menuRebuilds, 2);
    EXPECT_TRUE(index.calls.contains(QStringLiteral("index Press release")));

    classic_test::shootLightAndDark(*view, QStringLiteral("classic-presets"));
}

// A failure of the model is said in the window; the format the user wrote stays. A success fills
// the draft, which is stored only by "Save preset".
TEST_F(PresetManagerTest, FillItForMeKeepsTheFormatOnFailureAndFillsTheDraftOnSuccess)
{
    auto view = make();
    QTest::mouseClick(view->createButton(), Qt::LeftButton);
    view->formatEditor()->editor()->setPlainText(QStringLiteral("My own format"));

    model.answers = { Result<QString>(AppError(QStringLiteral("ai"), 7, QStringLiteral("The service is busy."))) };
    QTest::mouseClick(view->fillButton(), Qt::LeftButton);
    // Checked right after the click, before the event loop runs, while the answer cannot have
    // arrived.
    EXPECT_TRUE(view->isFilling());
    ASSERT_TRUE(processEventsUntil([&] { return !view->isFilling(); }));
    EXPECT_EQ(view->formatEditor()->string(), u"My own format");
    EXPECT_EQ(view->failureText(), u"Fill it for me failed: The service is busy.");
    ASSERT_EQ(model.prompts.size(), 1);
    // The prompt ends with the instruction of the new preset, followed by an open "Output:" for
    // the model to continue.
    EXPECT_TRUE(programText::unmarked(model.prompts.first()).endsWith(u"Input:Write a blog post on TITLE\n\nOutput:"));

    model.answers = { Result<QString>(QStringLiteral("## Title ##")) };
    QTest::mouseClick(view->fillButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !view->isFilling(); }));
    EXPECT_EQ(view->formatEditor()->string(), u"## Title ##");
    // The success also has to clear the message left by the failed attempt.
    EXPECT_EQ(view->failureText(), QString());
    EXPECT_EQ(stored().first().format, QString()) << "not stored before Save";

    view->hide();
    view->show();
    EXPECT_EQ(view->formatEditor()->string(), QString()) << "closing the window drops the unsaved format";

    // An instruction of spaces counts as empty, as a title does, and blocks both the request to
    // the model and the saving.
    view->instructionEditor()->editor()->setPlainText(QStringLiteral("  "));
    EXPECT_TRUE(view->fillButton()->isActionDisabled());
    EXPECT_TRUE(view->saveButton()->isActionDisabled());
}

// The same button is answered "No" and then "Delete", so the two outcomes differ by the answer
// alone.
TEST_F(PresetManagerTest, DeletingAsksFirstAndOnlyDeleteRemoves)
{
    auto view = make(false);
    QTest::mouseClick(view->createButton(), Qt::LeftButton);
    EXPECT_TRUE(view->fillButton()->isActionDisabled()) << "no model to ask";
    alerts.setNextAnswer(QStringLiteral("No"));
    QTest::mouseClick(view->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return alerts.questions().size() == 1; }));
    EXPECT_EQ(alerts.questions().first().title, u"delete the selected Preset ?");
    // Lets work queued behind the answer run first; without it a wrong deletion could still be
    // pending when the count is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(stored().size(), 1);

    alerts.setNextAnswer(QStringLiteral("Delete"));
    QTest::mouseClick(view->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return stored().isEmpty(); }));
    EXPECT_EQ(index.calls.last(), u"remove NEW");
    // One rebuild for creating and one for deleting; the refused deletion adds none.
    EXPECT_EQ(menuRebuilds, 2);
    EXPECT_FALSE(view->selected().has_value());
    EXPECT_EQ(view->list()->count(), 0);
}

} // namespace
} // namespace corvane::ui
