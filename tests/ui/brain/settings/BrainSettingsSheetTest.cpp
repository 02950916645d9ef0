#include "brain/BrainFileHub.h"
#include "brain/BrainItemHub.h"
#include "brain/IndexingTestSupport.h"
#include "brain/indexing/IndexingHub.h"
#include "brain/settings/BrainSettingsRules.h"
#include "brain/settings/BrainSettingsTestSupport.h"
#include "index/vector/VectorStore.h"
#include "ingest/ParserDispatch.h"
#include "platform/AlertService.h"
#include "platform/FileChooser.h"
#include "testing/AsyncTestSupport.h"
#include "ui/brain/settings/BrainSettingsLumenoView.h"
#include "ui/brain/settings/BrainSettingsParts.h"
#include "ui/brain/settings/ModelDropDown.h"
#include "ui/kit/TextFields.h"
#include "ui/theme/ThemeStyle.h"

#include "testing/ViewChecks.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace corvane::ui {
namespace {

using brainsettingstest::SettingsFixture;
namespace view_checks = corvane::test::view_checks;

void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("text");
}

QStringList relative(const BrainFileHub::LocalEntry& entry, const QString& root)
{
    QStringList paths { QString(entry.path).remove(root) };
    for (const BrainFileHub::LocalEntry& child : entry.children) {
        paths.append(relative(child, root));
    }
    paths.sort();
    return paths;
}

class BrainSettingsSheetTest : public ::testing::Test, public SettingsFixture
{
protected:
    BrainSettingsViewServices viewServices()
    {
        BrainSettingsViewServices s;
        s.model = services();
        s.alerts = &alerts;
        s.fileChooser = &chooser;
        s.openUrl = [](const QUrl&) {
            return true;
        };
        return s;
    }
    std::unique_ptr<BrainSettingsLumenoView> showSheet(BrainSettingsMode mode)
    {
        auto sheet = std::make_unique<BrainSettingsLumenoView>(mode, viewServices());
        sheet->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet.get()));
        return sheet;
    }
    /// Clicks `button` once it can take the click: shown, enabled and laid out with a size (a
    /// control can show before its layout has given it one, and a click on no area does nothing).
    void click(QAbstractButton* button)
    {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(async_test::processEventsUntil([button] {
            return button->isVisible() && button->isEnabled() && !button->rect().isEmpty();
        })) << button->objectName().toStdString()
            << " \"" << button->text().toStdString() << "\" never became clickable: visible " << button->isVisible()
            << ", enabled " << button->isEnabled();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QCoreApplication::processEvents();
    }
    /// Opens the advanced settings with their toggle, as the user does, and waits until they are
    /// shown and laid out.
    void expand(BrainSettingsLumenoView& sheet)
    {
        click(sheet.advancedToggle()->button());
        ASSERT_TRUE(async_test::processEventsUntil([&] {
            return sheet.advanced() && sheet.advanced()->isVisible() && !sheet.advanced()->rect().isEmpty();
        })) << "the advanced settings do not open";
    }
    ScriptedAlertService alerts;
    ScriptedFileChooser chooser;
};

TEST_F(BrainSettingsSheetTest, ABrainIsCreatedFromAFolderThroughTheSheetsOwnControls)
{
    const QString project = dir.path() + QStringLiteral("/project");
    touch(project + QStringLiteral("/notes.txt"));
    touch(project + QStringLiteral("/drafts/old.txt"));
    touch(project + QStringLiteral("/drafts2/kept.txt"));
    const int before = brainCount();

    auto sheet = showSheet(BrainSettingsMode::create);
    QSignalSpy created(sheet.get(), &BrainSettingsLumenoView::brainCreated);
    EXPECT_EQ(sheet->header()->title(), QStringLiteral("Create New Brain"));
    EXPECT_EQ(sheet->deleteButton(), nullptr);
    QTest::keyClicks(sheet->nameSection()->nameField(), QStringLiteral("Project Notes"));
    expand(*sheet);
    chooser.setNextChoice({ project + QStringLiteral("/drafts/") });
    click(sheet->advanced()->ignored()->addButton());
    ASSERT_TRUE(async_test::processEventsUntil(
        [&] { return !sheet->advanced()->ignored()->editor()->toPlainText().isEmpty(); }));
    EXPECT_EQ(sheet->advanced()->ignored()->editor()->toPlainText(), project + QStringLiteral("/drafts"));
    ASSERT_EQ(chooser.requests().size(), 1);
    EXPECT_EQ(chooser.requests().first().kind, FileChoiceKind::Folder);
    EXPECT_EQ(brainCount(), before); // nothing stored before "Create Brain"

    click(sheet->primaryButton());
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !created.isEmpty(); }));
    EXPECT_EQ(created.first().first().toString(), QStringLiteral("Project Notes"));
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_EQ(brainCount(), before + 1);
    const BrainItemNew brain = *brains->selectedBrain.get();
    EXPECT_EQ(read(brain.objectId)->ignoreFileArray, QStringList { project + QStringLiteral("/drafts") });

    // Then the brain's "Folder…": the chosen folder yields its files without the ignored one,
    // while a sibling whose name only starts alike stays.
    chooser.setNextChoice({ project });
    const QString folder = async_test::awaitResult(chooser.chooseFolder(FileChooser::folderActionTitle()));
    ASSERT_EQ(folder, project);
    Result<std::optional<BrainFileHub::LocalEntry>> rows
        = BrainFileHub::getAllLocalFiles(folder, read(brain.objectId)->ignoreFileArray.value_or(QStringList()));
    ASSERT_TRUE(rows.ok());
    ASSERT_TRUE(rows.value().has_value());
    EXPECT_EQ(relative(*rows.value(), project),
        QStringList({ QString(), QStringLiteral("/drafts2"), QStringLiteral("/drafts2/kept.txt"),
            QStringLiteral("/notes.txt") }));
}

TEST_F(BrainSettingsSheetTest, CreateRefusalsShowInTheErrorLineAndStoreNothing)
{
    storedBrain(QStringLiteral("Taken"));
    const int before = brainCount();
    auto sheet = showSheet(BrainSettingsMode::create);
    click(sheet->primaryButton());
    EXPECT_EQ(sheet->errorText(), BrainSettingsController::emptyNameMessage);
    QTest::keyClicks(sheet->nameSection()->nameField(), QStringLiteral("Taken"));
    click(sheet->primaryButton());
    EXPECT_EQ(sheet->errorText(), BrainCreation::nameTakenMessage);
    EXPECT_TRUE(sheet->primaryButton()->isEnabled());
    EXPECT_TRUE(sheet->isVisible());
    sheet->nameSection()->nameField()->clear();
    QTest::keyClicks(sheet->nameSection()->nameField(), QString(31, u'x'));
    EXPECT_EQ(sheet->nameSection()->nameField()->text(), QString(30, u'x'));
    click(sheet->cancelButton());
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
    EXPECT_EQ(brainCount(), before);
    EXPECT_FALSE(brains->newlyAddedBrain.get());
}

TEST_F(BrainSettingsSheetTest, CancelAndSaveRoundTripThroughTheStore)
{
    const BrainItemNew home = storedBrain(QStringLiteral("Home"));
    brains->selectBrain(home.objectId);
    {
        auto sheet = showSheet(BrainSettingsMode::edit);
        EXPECT_EQ(sheet->header()->title(), QStringLiteral("Brain Details"));
        EXPECT_FALSE(sheet->nameSection()->nameField()->isEnabled());
        EXPECT_EQ(sheet->nameSection()->nameField()->text(), QStringLiteral("Home"));
        sheet->descriptionSection()->editor()->setPlainText(QStringLiteral("Household papers"));
        click(sheet->redactionCard()->segment(BrainSmartRedactionMode::alwaysEnable));
        click(sheet->cancelButton());
    }
    EXPECT_EQ(read(home.objectId)->brainDescription, home.brainDescription);
    EXPECT_EQ(read(home.objectId)->smartRedactionModeRaw, 0);

    {
        auto sheet = showSheet(BrainSettingsMode::edit);
        QSignalSpy updated(sheet.get(), &BrainSettingsLumenoView::brainUpdated);
        sheet->descriptionSection()->editor()->setPlainText(QStringLiteral("Household papers"));
        click(sheet->redactionCard()->segment(BrainSmartRedactionMode::alwaysEnable));
        EXPECT_EQ(sheet->redactionCard()->explanation(),
            brainsettings::redactionExplanation(BrainSmartRedactionMode::alwaysEnable, true));
        expand(*sheet);
        sheet->advanced()->ignored()->editor()->setPlainText(QStringLiteral("  *.log \n\n"));
        click(sheet->primaryButton());
        ASSERT_TRUE(async_test::processEventsUntil([&] { return !updated.isEmpty(); }));
    }
    const std::optional<BrainItemNew> saved = read(home.objectId);
    EXPECT_EQ(saved->brainDescription, QStringLiteral("Household papers"));
    EXPECT_EQ(saved->smartRedactionModeRaw, 1);
    EXPECT_EQ(saved->ignoreFileArray, QStringList { QStringLiteral("*.log") });

    auto reopened = showSheet(BrainSettingsMode::edit);
    EXPECT_EQ(reopened->descriptionSection()->editor()->toPlainText(), QStringLiteral("Household papers"));
    EXPECT_TRUE(reopened->redactionCard()->segment(BrainSmartRedactionMode::alwaysEnable)->isChecked());
    EXPECT_FALSE(reopened->redactionCard()->segment(BrainSmartRedactionMode::useGlobal)->isChecked());
}

/// A brain "Home" indexed from two files with the first model, through the program's pipeline.
class BrainSettingsReindexTest : public BrainSettingsSheetTest
{
protected:
    void SetUp() override
    {
        auto indexing = std::make_shared<IndexingRunServices>();
        sessions = indexingtest::scriptedSessions(brainsDirectory(), server, http, first);
        indexing->hub = std::make_shared<IndexingHub>(IndexingHubServices { sessions, nullptr, {} });
        ParserServices parsers;
        parsers.scheduler = std::make_shared<ParseScheduler>();
        indexing->parsers = std::make_shared<ParserCaller>(std::make_shared<ParserDispatch>(parsers));
        useIndexing(indexing);
        const QString docs = dir.path() + QStringLiteral("/docs");
        indexingtest::writeFile(docs + QStringLiteral("/plan.txt"), "Quarterly planning notes.\n\nThe roadmap.\n");
        indexingtest::writeFile(docs + QStringLiteral("/todo.md"), "# Todo\n\nShip the sync.\n");
        home = storedBrain(QStringLiteral("Home"), first.model, first.provider);
        ASSERT_EQ(async_test::awaitResult(brains->startIndexing({ docs })).kind, IndexingStartOutcome::Kind::Started);
        brains->lastReport.subscribe(
            brains.get(), [this](const std::optional<IndexingReport>& report) { runs += report ? 1 : 0; });
    }

    std::shared_ptr<VectorStore> homeStore(const ModelPreference& preference)
    {
        VectorStore::Options options;
        options.preference = preference;
        return VectorStore::open(*BrainItemHub::indexFolder(*read(home.objectId), brainsDirectory()), options);
    }

    test::ScriptedServer server;
    std::shared_ptr<HttpClient> http = std::make_shared<HttpClient>();
    const ModelPreference first { QStringLiteral("OpenAI"), QStringLiteral("custom-embedder") };
    std::shared_ptr<IndexingSessions> sessions;
    BrainItemNew home;
    int runs = 0;
};

TEST_F(BrainSettingsReindexTest, SaveAndReindexEmbedsTheFilesAgainWithTheNewModel)
{
    const qsizetype embeddedOnce = indexingtest::embeddedTexts(server).size();
    ASSERT_GT(embeddedOnce, 0);

    auto sheet = showSheet(BrainSettingsMode::edit);
    followReindexRequests(sheet.get(), brains.get());
    sheet->controller()->chooseEmbeddingModel(QStringLiteral("custom-embedder-2"), QStringLiteral("OpenAI"));
    alerts.setNextAnswer(QStringLiteral("Save and Re-index"));
    click(sheet->primaryButton());
    ASSERT_TRUE(async_test::processEventsUntil([&] { return runs == 1 && !brains->isLoading.get(); }));

    ASSERT_EQ(alerts.questions().size(), 1);
    EXPECT_EQ(alerts.questions().first().title, QStringLiteral("Re-index this Brain?"));
    EXPECT_EQ(read(home.objectId)->model, QStringLiteral("custom-embedder-2"));
    EXPECT_EQ(brains->lastReport.get()->indexed, 2);
    EXPECT_EQ(brains->lastReport.get()->skipped, 0);
    EXPECT_EQ(indexingtest::embeddedTexts(server).size(), 2 * embeddedOnce) << "every chunk is embedded again";
}

TEST_F(BrainSettingsReindexTest, AModelChangeWhoseReindexIsRefusedKeepsTheOldModel)
{
    const qsizetype chunks = homeStore(first)->chunkCount();
    Result<IndexingLease> other = brainServices.indexing->hub->acquireLock(
        QStringLiteral("other"), QStringLiteral("Other"), first.model, first.provider);
    ASSERT_TRUE(other.ok());

    auto sheet = showSheet(BrainSettingsMode::edit);
    followReindexRequests(sheet.get(), brains.get());
    sheet->controller()->chooseEmbeddingModel(QStringLiteral("custom-embedder-2"), QStringLiteral("OpenAI"));
    alerts.setNextAnswer(QStringLiteral("Save and Re-index"));
    click(sheet->primaryButton());
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !brains->bannerMessage.get().isEmpty(); }));

    EXPECT_EQ(brains->bannerMessage.get(), BrainViewModel::lockHeldMessage) << "the refusal is told";
    EXPECT_EQ(read(home.objectId)->model, first.model) << "the vectors stay under the model that made them";
    EXPECT_EQ(homeStore(first)->chunkCount(), chunks);
    EXPECT_EQ(runs, 0);

    // Once the lock is free, the same change goes through and the new model takes over.
    ASSERT_TRUE(other->release().ok());
    brains->bannerMessage.set(QString());
    auto again = showSheet(BrainSettingsMode::edit);
    followReindexRequests(again.get(), brains.get());
    again->controller()->chooseEmbeddingModel(QStringLiteral("custom-embedder-2"), QStringLiteral("OpenAI"));
    EXPECT_TRUE(again->controller()->needsReindexConfirmation()) << "the sheet offers the re-index again";
    alerts.setNextAnswer(QStringLiteral("Save and Re-index"));
    click(again->primaryButton());
    ASSERT_TRUE(async_test::processEventsUntil([&] { return runs == 1 && !brains->isLoading.get(); }));
    EXPECT_EQ(read(home.objectId)->model, QStringLiteral("custom-embedder-2"));
    EXPECT_EQ(brains->lastReport.get()->indexed, 2);
}

TEST_F(BrainSettingsReindexTest, SameWidthModelsNeverShareAnIndex)
{
    // Both models give vectors of one width: only the stamp knows whose they are.
    const ModelPreference second { first.provider, QStringLiteral("custom-embedder-2") };
    BrainItemNew record = *read(home.objectId);
    const QString folderName = BrainItemHub::removeSpecialCharsFromString(*record.safeName);
    Result<void> mixed = sessions->startSession(folderName, second);
    ASSERT_FALSE(mixed.ok());
    EXPECT_EQ(mixed.error().code(), int(VectorStoreError::NeedsReindex));
    EXPECT_TRUE(sessions->needsRebuild(folderName, second));
    EXPECT_FALSE(sessions->needsRebuild(folderName, first));
}

TEST_F(BrainSettingsReindexTest, ABrainWhoseFilesDisagreeIsRebuiltFromTheSheet)
{
    // A sync service put back an older copy of one file.
    const QString folder = *BrainItemHub::indexFolder(*read(home.objectId), brainsDirectory());
    QFile stamp(folder + u'/' + BrainStamp::fileName);
    ASSERT_TRUE(stamp.open(QIODevice::ReadWrite));
    QByteArray bytes = stamp.readAll();
    bytes.replace("\"generation\":\"", "\"generation\":\"0");
    stamp.resize(0);
    stamp.write(bytes);
    stamp.close();
    ASSERT_TRUE(homeStore(first)->needsReindex().has_value());
    async_test::awaitResult(brains->startIndexing({}));
    EXPECT_TRUE(brains->bannerMessage.get().contains(QStringLiteral("indexed again")))
        << "a plain run is refused by the brain's files: " << brains->bannerMessage.get().toStdString();
    EXPECT_TRUE(async_test::awaitResult(brains->needsRebuild(home.objectId)));
    runs = 0;

    auto sheet = showSheet(BrainSettingsMode::edit);
    followReindexRequests(sheet.get(), brains.get());
    alerts.setNextAnswer(QStringLiteral("Re-index"));
    click(sheet->findChild<QAbstractButton*>(QStringLiteral("reindexButton")));
    ASSERT_TRUE(async_test::processEventsUntil([&] { return runs == 1 && !brains->isLoading.get(); }));

    EXPECT_EQ(alerts.questions().last().title, QStringLiteral("Re-index this Brain?"));
    EXPECT_EQ(brains->lastReport.get()->indexed, 2);
    const std::shared_ptr<VectorStore> rebuilt = homeStore(first);
    EXPECT_FALSE(rebuilt->needsReindex().has_value());
    EXPECT_GT(rebuilt->chunkCount(), 0);
    EXPECT_FALSE(async_test::awaitResult(brains->needsRebuild(home.objectId)));
}

TEST_F(BrainSettingsSheetTest, OneDropDownServesTheModelPickers)
{
    const BrainItemNew brain = storedBrain(QStringLiteral("Models"));
    brains->selectBrain(brain.objectId);
    auto sheet = showSheet(BrainSettingsMode::edit);
    expand(*sheet);
    ExecutionModeSelectionView* execution = sheet->advanced()->execution();
    // No on-device engine here: Offline cannot be chosen.
    EXPECT_FALSE(execution->offlineOption()->isEnabled());
    ModelDropDown* chat = execution->chatSection()->cloudPicker();
    EXPECT_EQ(chat->label(), QStringLiteral("Select a chat model"));
    click(chat->button());
    ASSERT_TRUE(chat->isOpen());
    EXPECT_EQ(chat->sections(), QStringList({ QStringLiteral("Claude"), QStringLiteral("OpenAI") }));
    click(chat->row(QStringLiteral("OpenAI"), QStringLiteral("gpt-4o-mini")));
    EXPECT_FALSE(chat->isOpen());
    EXPECT_EQ(chat->label(), QStringLiteral("gpt-4o-mini (OpenAI)"));
    EXPECT_EQ(sheet->controller()->draft.get().chatModel, QStringLiteral("gpt-4o-mini"));
    // The pickers write nothing by appearing, and nothing reaches the store before the save.
    EXPECT_EQ(read(brain.objectId)->defaultChatModel, brain.defaultChatModel);

    chat->open();
    ASSERT_TRUE(chat->isOpen());
    QTest::keyClick(chat->panel(), Qt::Key_Escape);
    EXPECT_FALSE(chat->isOpen());

    KnowledgeModeSelectionView* knowledge = sheet->advanced()->knowledge();
    EXPECT_TRUE(knowledge->automaticOption()->isSelected());
    EXPECT_FALSE(knowledge->indexedBlock()->isVisible());
    click(knowledge->indexedOption());
    ASSERT_TRUE(knowledge->indexedBlock()->isVisible());
    EXPECT_FALSE(knowledge->lockLine()->isVisible());
    EXPECT_TRUE(sheet->behaviourSummary()->showsIndexedLines());
    ModelDropDown* embedding = knowledge->picker();
    click(embedding->button());
    ASSERT_TRUE(embedding->isOpen());
    alerts.setNextAnswer(QStringLiteral("Cancel"));
    click(embedding->row(QStringLiteral("OpenAI"), QStringLiteral("text-embedding-ada-002")));
    EXPECT_TRUE(sheet->controller()->draft.get().embeddingModel != u"text-embedding-ada-002");
    ASSERT_EQ(alerts.questions().size(), 1);
    click(embedding->button());
    click(embedding->row(QStringLiteral("OpenAI"), QStringLiteral("text-embedding-3-large")));
    EXPECT_EQ(embedding->label(), QStringLiteral("text-embedding-3-large (OpenAI)"));
}

TEST_F(BrainSettingsSheetTest, DeleteAsksFirst)
{
    const BrainItemNew doomed = storedBrain(QStringLiteral("Doomed"));
    brains->selectBrain(doomed.objectId);
    auto sheet = showSheet(BrainSettingsMode::edit);
    QSignalSpy deleted(sheet.get(), &BrainSettingsLumenoView::brainDeleted);
    alerts.setNextAnswer(QStringLiteral("Cancel"));
    click(sheet->deleteButton());
    EXPECT_TRUE(read(doomed.objectId).has_value());
    alerts.setNextAnswer(QStringLiteral("Delete"));
    click(sheet->deleteButton());
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !deleted.isEmpty(); }));
    EXPECT_FALSE(read(doomed.objectId).has_value());
    EXPECT_EQ(alerts.questions().last().title, QStringLiteral("Delete Brain"));
}

/// The sheet's top and its opened advanced settings in one look, each picture checked for reach,
/// overlapping buttons and cut texts and kept as an artifact; `lightness` gets the top's mean lightness.
void shoot(SettingsFixture& fixture, BrainSettingsViewServices services, bool dark, double& lightness)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    applyCorvaneTheme(*application, dark);
    BrainItemNew brain = fixture.storedBrain(dark ? QStringLiteral("Research Papers") : QStringLiteral("Reading List"));
    fixture.brains->selectBrain(brain.objectId);
    BrainSettingsLumenoView sheet(BrainSettingsMode::edit, services);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    sheet.descriptionSection()->editor()->setPlainText(QStringLiteral("Papers and notes on retrieval."));
    const QString look = dark ? QStringLiteral("dark") : QStringLiteral("light");
    const QImage top = view_checks::checkedShot(
        &sheet, view_checks::artifactPath(QStringLiteral("brain-settings-") + look + QStringLiteral(".png")));
    QTest::mouseClick(sheet.advancedToggle()->button(), Qt::LeftButton);
    ASSERT_TRUE(async_test::processEventsUntil([&] {
        if (!sheet.advanced() || !sheet.advanced()->isVisible()) {
            return false;
        }
        QAbstractButton* indexed = sheet.advanced()->knowledge()->indexedOption();
        return indexed->isVisible() && indexed->isEnabled() && !indexed->rect().isEmpty();
    })) << "the advanced settings do not open";
    QTest::mouseClick(sheet.advanced()->knowledge()->indexedOption(), Qt::LeftButton);
    QCoreApplication::processEvents();
    sheet.body()->verticalScrollBar()->setValue(sheet.advanced()->y());
    QCoreApplication::processEvents();
    const QImage advanced = view_checks::checkedShot(
        &sheet, view_checks::artifactPath(QStringLiteral("brain-settings-advanced-") + look + QStringLiteral(".png")));
    EXPECT_GT(view_checks::differingShare(top, advanced, 16), 0.05) << "the advanced settings do not show";
    sheet.reject();
    lightness = view_checks::meanLightness(top);
}

TEST_F(BrainSettingsSheetTest, ScreenshotsInTheLightAndTheDarkLook)
{
    const QPalette palette = QApplication::palette();
    const QFont font = QApplication::font();
    double light = 0;
    double dark = 255;
    shoot(*this, viewServices(), false, light);
    shoot(*this, viewServices(), true, dark);
    EXPECT_LT(dark + 60, light) << "the sheet reads as light in the dark look";
    QApplication::setPalette(palette);
    QApplication::setFont(font);
}

} // namespace
} // namespace corvane::ui
