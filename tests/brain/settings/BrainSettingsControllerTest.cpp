/*
 * Runs BrainSettingsController through opening, editing, saving, cancelling and deleting, and
 * checks the draft, the stored record and the reported usage events. SettingsFixture supplies
 * temporary stores, one shared view model in brains that holds the selected brain, and plain
 * members that script preferences, the offline engine and the global redaction switch. A test
 * stores a brain, opens a controller with sheet() or editing(), changes the draft through setters,
 * then saves or cancels and reads the record back from the store. Draft changes are expected to
 * reach the store only through save(). Several controllers may be opened in turn within a test,
 * and they share the same selection and stores.
 */
#include "BrainSettingsTestSupport.h"
#include "brain/BrainFileGraph.h"
#include "brain/BrainItemHub.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

namespace corvane::brainsettingstest {
namespace {

class BrainSettingsControllerTest : public ::testing::Test, public SettingsFixture
{
protected:
    // Each call builds new services, so values copied there, such as storeEdition, must be set
    // before calling this. Values read through callbacks can still change afterwards.
    std::unique_ptr<BrainSettingsController> sheet() { return std::make_unique<BrainSettingsController>(services()); }
    std::unique_ptr<BrainSettingsController> editing(const BrainItemNew& brain)
    {
        // The selection has to come first, because openForEdit() takes no brain and is told which
        // one only through the shared view model. Only the id of the argument is used, so a copy
        // that is older than the stored record will do.
        brains->selectBrain(brain.objectId);
        auto controller = sheet();
        EXPECT_TRUE(controller->openForEdit());
        return controller;
    }
    /// One file row under the brain, with its own auto-sync choice, and one connected source.
    QUuid addFile(const BrainItemNew& brain, bool canSync)
    {
        BrainFileGraph graph;
        BrainFiles row;
        // The path is only text in the row; no such file is created on disk.
        row.path = dir.path() + QStringLiteral("/notes/a.txt");
        row.isFile = true;
        row.canSync = canSync;
        const QUuid key = graph.add(row);
        StoreContext& context = main.viewContext();
        // The row is committed before the relation below names its key.
        EXPECT_TRUE(graph.commit(context, { key }).ok());
        context.setRelated(relationships::brainFiles, brain.objectId, QList<QUuid> { key });
        ExternalIntegration source;
        source.integrationType = QStringLiteral("notion");
        source.brainItemNew = brain.objectId;
        // The source gets the same choice as the file, so a test can later tell whether a change
        // to the brain's switch reached both.
        source.autoSync = canSync;
        context.insert(source);
        // The relation and the inserted source are both made after the graph commit, so they need
        // this save of their own.
        EXPECT_TRUE(context.save().ok());
        return key;
    }
};

// Each refused name must give its own message, leave the sheet in creating mode and add no brain.
// Whitespace counts as an empty name, while punctuation alone gets the message about a missing
// letter.
TEST_F(BrainSettingsControllerTest, NewBrainNamesAreCheckedBeforeAnythingIsStored)
{
    // This one brain causes both clashes below: "Work Notes" repeats its name, and "work-notes" is
    // a different text that is still refused as taken because of the folder.
    storedBrain(QStringLiteral("Work Notes"));
    struct Case
    {
        const char* name;
        QString typed;
        QString error;
    };
    const Case cases[] = {
        { "empty", QString(), BrainSettingsController::emptyNameMessage },
        { "blanks", QStringLiteral("   \n"), BrainSettingsController::emptyNameMessage },
        { "punctuation", QStringLiteral("!?—"), BrainSettingsController::noLetterMessage },
        { "the hidden name", QStringLiteral("Change me"), BrainSettingsController::reservedNameMessage },
        { "taken", QStringLiteral("Work Notes"), BrainCreation::nameTakenMessage },
        { "taken folder", QStringLiteral("work-notes"), BrainCreation::nameTakenMessage },
    };
    // Counted after the brain above is stored and before any sheet opens, so a draft left behind
    // by a refused save would show up as a difference.
    const int before = brainCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto controller = sheet();
        controller->openForCreate();
        // Redaction and chat model are changed before the name, so the refused save has other
        // edits in hand that could slip into the store.
        controller->setRedactionMode(BrainSmartRedactionMode::alwaysEnable);
        controller->chooseChatModel(QStringLiteral("gpt-4o"), QStringLiteral("OpenAI"));
        controller->setName(c.typed);
        const Result<void> saved = controller->save();
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(controller->errorMessage.get(), c.error);
        EXPECT_FALSE(controller->isSaving.get());
        // The sheet stays in creating mode, so the name can be corrected and saved again.
        EXPECT_TRUE(controller->isCreating());
        EXPECT_EQ(brainCount(), before);
        // The view model outlives this controller, so the unfinished brain is dropped here before
        // the next case opens its own.
        controller->cancel();
    }
    // A refused save is never counted as a created brain.
    EXPECT_FALSE(eventNames().contains(QStringLiteral("Brain.Created")));
}

// Follows a successful creation from the draft to the signal, the usage event and the stored
// record. The lists are compared whole, so a second signal or event would fail the test as well.
TEST_F(BrainSettingsControllerTest, CreatingCommitsTheDraftAndReportsAfterSuccess)
{
    auto controller = sheet();
    QStringList created;
    // Connected before save(), since the signal is emitted during that call and would otherwise be
    // missed.
    QObject::connect(controller.get(), &BrainSettingsController::brainCreated, controller.get(),
        [&created](const QString& name) { created.append(name); });
    controller->openForCreate();
    // A new brain starts on the full-text model; nothing below changes it, so the stored record is
    // expected to carry the same id.
    EXPECT_EQ(controller->draft.get().embeddingModel, modelPreference::bm25ModelId);
    // setName() returns the text it kept, which lets a caller correct its input field: 35 letters
    // go in and 30 come back.
    EXPECT_EQ(controller->setName(QString(35, u'r')), QString(30, u'r'));
    controller->setName(QStringLiteral("Research"));
    controller->setIcon(QStringLiteral("book"));
    controller->setDescription(QStringLiteral("Papers"));
    // The text becomes two entries: the spaces around the path are trimmed and the blank line is
    // dropped.
    controller->setIgnoreText(QStringLiteral(" /a/proj \n\n*.log"));
    controller->chooseChatModel(QStringLiteral("claude-sonnet"), QStringLiteral("Claude"));
    ASSERT_TRUE(controller->save().ok());

    EXPECT_EQ(created, QStringList { QStringLiteral("Research") });
    EXPECT_EQ(eventNames(), QStringList { QStringLiteral("Brain.Created") });
    EXPECT_EQ(events.first().second.find(QStringLiteral("defaultChatProvider"))->toString(), QStringLiteral("Claude"));
    // The marker for an unsaved new brain is cleared by the save, while the selection stays on the
    // brain. The next line relies on that to find its id.
    EXPECT_FALSE(brains->newlyAddedBrain.get());
    // Read from the store and not from the draft, so the checks below cover what was really
    // written.
    const std::optional<BrainItemNew> stored = read(brains->selectedBrain.get()->objectId);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name, QStringLiteral("Research"));
    EXPECT_EQ(stored->safeName, QStringLiteral("research"));
    EXPECT_EQ(stored->systemIconBrain, QStringLiteral("book"));
    EXPECT_EQ(stored->brainDescription, QStringLiteral("Papers"));
    EXPECT_EQ(stored->ignoreFileArray, QStringList({ QStringLiteral("/a/proj"), QStringLiteral("*.log") }));
    EXPECT_EQ(stored->defaultChatModel, QStringLiteral("claude-sonnet"));
    EXPECT_EQ(stored->model, modelPreference::bm25ModelId);
}

// None of these names has a Latin letter, so a folder name built from Latin letters alone would
// come out empty or the same for all of them. Saving has to succeed and each brain needs its own
// key.
TEST_F(BrainSettingsControllerTest, NamesInAnyScriptGetFoldersOfTheirOwn)
{
    QList<BrainItemNew> made;
    for (const QString& name : { QStringLiteral("Исследование"), QStringLiteral("Заметки"), QStringLiteral("研究") }) {
        auto controller = sheet();
        controller->openForCreate();
        controller->setName(name);
        ASSERT_TRUE(controller->save().ok()) << controller->errorMessage.get().toStdString();
        // After a save the new brain is the selected one, so its finished record can be copied
        // from there.
        made.append(*brains->selectedBrain.get());
    }
    QSet<QString> folders;
    for (const BrainItemNew& brain : made) {
        const QString key = BrainItemHub::folderKey(brain);
        EXPECT_FALSE(key.isEmpty());
        folders.insert(key);
    }
    // A set drops duplicates, so the sizes match only if no two brains share a folder key.
    EXPECT_EQ(folders.size(), made.size());
}

// Covers both kinds of cancel: an unsaved new brain disappears and the earlier selection returns,
// and an edited brain keeps its stored values.
TEST_F(BrainSettingsControllerTest, CancelKeepsNothing)
{
    // Storing the brain also leaves it selected, which makes it the one to return to after the
    // creating sheet is cancelled.
    const BrainItemNew home = storedBrain(QStringLiteral("Home"));
    const int before = brainCount();

    auto creating = sheet();
    creating->openForCreate();
    creating->setName(QStringLiteral("Draft"));
    creating->setRedactionMode(BrainSmartRedactionMode::disableForBrain);
    creating->chooseChatModel(QStringLiteral("gpt-4o"), QStringLiteral("OpenAI"));
    creating->cancel();
    EXPECT_EQ(brainCount(), before);
    EXPECT_FALSE(brains->newlyAddedBrain.get());
    // The brain shown before the sheet opened is shown again.
    ASSERT_TRUE(brains->selectedBrain.get());
    EXPECT_EQ(brains->selectedBrain.get()->objectId, home.objectId);

    auto edit = editing(home);
    // One change is made through each of several setters, because a setter that wrote straight to
    // the store would survive the cancel.
    edit->setDescription(QStringLiteral("changed"));
    edit->setRedactionMode(BrainSmartRedactionMode::alwaysEnable);
    edit->setUseIndexedMode(true);
    edit->chooseChatModel(QStringLiteral("gpt-4o"), QStringLiteral("OpenAI"));
    edit->cancel();
    const std::optional<BrainItemNew> after = read(home.objectId);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->brainDescription, home.brainDescription);
    // 0 is the raw mode of a brain whose redaction choice was never saved; alwaysEnable from the
    // cancelled draft must not replace it.
    EXPECT_EQ(after->smartRedactionModeRaw, 0);
    EXPECT_EQ(after->defaultChatModel, home.defaultChatModel);
    // Covers the whole test: storedBrain() saves through the view model and reports nothing, and
    // neither cancel may report an event.
    EXPECT_TRUE(events.isEmpty());
}

// An edit keeps the brain's name but accepts empty instructions, and the signal passes on the
// instructions as saved.
TEST_F(BrainSettingsControllerTest, UpdatingWritesTheDraftAndReportsTheInstructions)
{
    const BrainItemNew home = storedBrain(QStringLiteral("Home"));
    auto controller = editing(home);
    QStringList updated;
    QObject::connect(controller.get(), &BrainSettingsController::brainUpdated, controller.get(),
        [&updated](const QString& text) { updated.append(text); });
    // When editing, the name is fixed: setName() ignores the new text and returns the current
    // name.
    EXPECT_EQ(controller->setName(QStringLiteral("Renamed")), QStringLiteral("Home"));
    controller->setSystemMessage(QString());
    controller->setRedactionMode(BrainSmartRedactionMode::disableForBrain);
    ASSERT_TRUE(controller->save().ok());
    // The expected list holds one empty string, which differs from an empty list: the signal must
    // fire once even though the instructions are empty.
    EXPECT_EQ(updated, QStringList { QString() });
    EXPECT_EQ(eventNames(), QStringList { QStringLiteral("Brain.Updated") });
    const std::optional<BrainItemNew> after = read(home.objectId);
    EXPECT_EQ(after->name, QStringLiteral("Home"));
    EXPECT_EQ(after->systemHeadline, QString());
    // 2 is the stored raw value of disableForBrain.
    EXPECT_EQ(after->smartRedactionModeRaw, 2);
}

// The brain's switch is passed on to files and sources only when the user changes it. A save that
// touches something else must leave the choice of each file alone.
TEST_F(BrainSettingsControllerTest, PerFileAutoSyncChoicesSurviveOpeningAndSaving)
{
    BrainItemNew brain = storedBrain(QStringLiteral("Synced"));
    brain.autoSync = true;
    ASSERT_TRUE(brains->saveBrain(brain).ok());
    // This makes a mixed state, with the brain on and its file off, so a save that copies the
    // brain's switch to its files would be noticed.
    const QUuid file = addFile(brain, false);

    auto controller = editing(brain);
    EXPECT_TRUE(controller->draft.get().autoSync);
    controller->setDescription(QStringLiteral("touched"));
    ASSERT_TRUE(controller->save().ok());
    // Only the description changed, so the file must still be off although the brain's switch is
    // on.
    EXPECT_FALSE(main.viewContext().fetchObject<BrainFiles>(file)->value().canSync);

    // Flipping the brain's own switch is the user's word for all its files and sources.
    auto off = editing(brain);
    // The brain is already on, so it is first saved as off; turning it on in a second sheet is
    // then a real change with its own save.
    off->setAutoSync(false);
    ASSERT_TRUE(off->save().ok());
    auto on = editing(brain);
    on->setAutoSync(true);
    ASSERT_TRUE(on->save().ok());
    EXPECT_TRUE(main.viewContext().fetchObject<BrainFiles>(file)->value().canSync);
    const Result<QList<ExternalIntegration>> sources = main.viewContext().fetch<ExternalIntegration>();
    ASSERT_TRUE(sources.ok());
    for (const ExternalIntegration& source : sources.value()) {
        // The source was inserted with auto-sync off, so a true value here can only come from the
        // brain's switch.
        EXPECT_TRUE(source.autoSync);
    }
    EXPECT_TRUE(read(brain.objectId)->autoSync);
}

// Switching between Automatic and indexed mode must neither lose a model the brain already had nor
// leave the model blank. Each case gives the stored model, the application preference and the
// model expected after returning to indexed mode.
TEST_F(BrainSettingsControllerTest, KnowledgeModeKeepsTheEmbeddingModel)
{
    const ModelPreference preferred { QStringLiteral("VoyageAI"), QStringLiteral("voyage-3") };
    struct Case
    {
        const char* name;
        QString model;
        QString provider;
        std::optional<ModelPreference> preference;
        bool storeEdition;
        QString indexedModel;
        QString automaticProvider;
    };
    const Case cases[] = {
        { "indexed brain keeps its model across Automatic", QStringLiteral("text-embedding-3-large"),
            QStringLiteral("OpenAI"), preferred, false, QStringLiteral("text-embedding-3-large"),
            QStringLiteral("Corvane") },
        { "full-text brain takes the preference", modelPreference::bm25ModelId, QStringLiteral("Corvane"), preferred,
            false, QStringLiteral("voyage-3"), QStringLiteral("Corvane") },
        { "an empty preference never blanks the model", modelPreference::bm25ModelId, QStringLiteral("Corvane"),
            std::nullopt, false, modelPreference::bm25ModelId, QStringLiteral("Corvane") },
        { "store edition", modelPreference::bm25ModelId, QStringLiteral("Tovalo"), preferred, true,
            QStringLiteral("voyage-3"), QStringLiteral("Tovalo") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture keeps preferences between cases. Without the clear, the case with no
        // preference would still see the one inserted before it.
        preferences.clear();
        if (c.preference) {
            preferences.insert(BrainSettingsController::indexingFeature, *c.preference);
        }
        // Set before editing(), because services() copies this flag when the controller is built.
        storeEdition = c.storeEdition;
        // Each pass stores one more brain, so the count at the end keeps the names apart even if
        // their first 20 characters were equal.
        const BrainItemNew brain
            = storedBrain(QString::fromUtf8(c.name).left(20) + QString::number(brainCount()), c.model, c.provider);
        auto controller = editing(brain);
        const bool startsIndexed = controller->draft.get().useIndexedMode;
        // The mode goes away from the start, back, to Automatic and to indexed again. The brain
        // with text-embedding-3-large goes off, on, off, on and must end with that model, not
        // voyage-3; a full-text brain goes on, off, off, on and ends with voyage-3. The repeated
        // off also shows that setting the same mode twice does no harm.
        controller->setUseIndexedMode(!startsIndexed);
        controller->setUseIndexedMode(startsIndexed);
        controller->setUseIndexedMode(false);
        EXPECT_EQ(controller->draft.get().embeddingModel, modelPreference::bm25ModelId);
        EXPECT_EQ(controller->draft.get().embeddingProvider, c.automaticProvider);
        controller->setUseIndexedMode(true);
        EXPECT_EQ(controller->draft.get().embeddingModel, c.indexedModel);
        EXPECT_FALSE(controller->draft.get().embeddingModel.isEmpty());
        const Result<void> saved = controller->save();
        // Only the case without a preference ends in indexed mode with the full-text model still
        // in the draft, and that save must be refused with its own message.
        EXPECT_EQ(saved.ok(), c.indexedModel != modelPreference::bm25ModelId);
        if (!saved.ok()) {
            EXPECT_EQ(controller->errorMessage.get(), BrainSettingsController::noIndexingModelMessage);
        }
    }
}

// Confirmation is needed only when both hold: the draft's model differs from the one the brain was
// opened with, and the brain has files.
TEST_F(BrainSettingsControllerTest, AModelChangeOnABrainWithFilesAsksForReindexing)
{
    // Gives indexed mode a model to switch to. Without it the draft would keep the full-text model
    // and there would be no change to confirm.
    preferences.insert(BrainSettingsController::indexingFeature,
        ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("text-embedding-3-small") });
    const BrainItemNew empty = storedBrain(QStringLiteral("Empty"));
    const BrainItemNew full = storedBrain(QStringLiteral("Full"));
    addFile(full, true);

    auto withoutFiles = editing(empty);
    withoutFiles->setUseIndexedMode(true);
    // The model has changed here too, but with no files there is nothing to index again.
    EXPECT_FALSE(withoutFiles->needsReindexConfirmation());

    auto withFiles = editing(full);
    EXPECT_TRUE(withFiles->hasFiles());
    EXPECT_FALSE(withFiles->needsReindexConfirmation());
    withFiles->setUseIndexedMode(true);
    EXPECT_TRUE(withFiles->needsReindexConfirmation());
    // Going back to the original mode withdraws the request, so the answer depends on the current
    // draft and not on whether the switch was ever touched.
    withFiles->setUseIndexedMode(false);
    EXPECT_FALSE(withFiles->needsReindexConfirmation());
}

// Once an index folder exists on disk, the choices narrow to models that fit it. The previous
// model is recorded only when the model itself changes, not when just its provider does.
TEST_F(BrainSettingsControllerTest, EmbeddingChoicesKeepPreviousModelAndFollowTheIndexFolder)
{
    const BrainItemNew brain = storedBrain(
        QStringLiteral("My Research"), QStringLiteral("text-embedding-3-large"), QStringLiteral("OpenAI"));
    auto before = editing(brain);
    // No index folder yet: every service is offered.
    EXPECT_TRUE(before->embeddingChoices().count(QStringLiteral("VoyageAI")));

    // The folder is found by the brain's folder key, not by its display name.
    ASSERT_TRUE(QDir().mkpath(*BrainItemHub::indexFolder(brain, brainsDirectory())));
    // A new sheet is opened after the folder is made, so its choices are worked out with the
    // folder in place.
    auto controller = editing(brain);
    const ModelsByProvider family = controller->embeddingChoices();
    EXPECT_FALSE(family.count(QStringLiteral("VoyageAI")));
    EXPECT_EQ(family.at(QStringLiteral("OpenAI")), QStringList { QStringLiteral("text-embedding-3-large") });

    // Same model under another provider: this is no change of model, so previousModel keeps its
    // stored value.
    controller->chooseEmbeddingModel(QStringLiteral("text-embedding-3-large"), QStringLiteral("Corvane"));
    EXPECT_EQ(controller->draft.get().previousModel, brain.previousModel);
    controller->chooseEmbeddingModel(QStringLiteral("voyage-3"), QStringLiteral("VoyageAI"));
    // Now the model really changes, and the one being replaced is remembered.
    EXPECT_EQ(controller->draft.get().previousModel, QStringLiteral("text-embedding-3-large"));
    EXPECT_TRUE(BrainSettingsController::needsAdaNotice(QStringLiteral("text-embedding-ada-002")));
    EXPECT_FALSE(BrainSettingsController::needsAdaNotice(QStringLiteral("text-embedding-3-small")));
}

// Offline mode needs an installed engine, and while it is on, the cloud model is put aside so that
// returning to all models brings it back.
TEST_F(BrainSettingsControllerTest, OfflineNeedsAnEngineAndGoingBackOnlineKeepsTheCloudModel)
{
    BrainItemNew brain = storedBrain(QStringLiteral("Chatty"));
    brain.defaultChatModel = QStringLiteral("gpt-4o");
    brain.defaultChatProvider = QStringLiteral("OpenAI");
    ASSERT_TRUE(brains->saveBrain(brain).ok());

    auto noEngine = editing(brain);
    EXPECT_FALSE(noEngine->offlineAvailable());
    // The refusal is reported by the return value and leaves the draft as it was, so a caller can
    // set its control back.
    EXPECT_FALSE(noEngine->setProcessingMode(BrainMode::offline));
    EXPECT_EQ(noEngine->draft.get().processingMode, BrainMode::allModels);
    EXPECT_FALSE(noEngine->chatChoices().count(QStringLiteral("Corvane Offline")));

    // Both the engine check and the model lists read this flag when called, so setting it now also
    // affects the view model built earlier.
    offlineInstalled = true;
    struct Case
    {
        const char* name;
        std::optional<QString> recommended;
        QString proposed;
    };
    // A recommendation counts only if the engine offers that model. The scripted list is qwen-1.5b
    // then llama-3b, so "phi" is passed over and the first entry is proposed.
    const Case cases[] = {
        { "recommended", QStringLiteral("llama-3b"), QStringLiteral("llama-3b") },
        { "recommendation not offered", QStringLiteral("phi"), QStringLiteral("qwen-1.5b") },
        { "no recommendation", std::nullopt, QStringLiteral("qwen-1.5b") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recommended = c.recommended;
        auto controller = editing(brain);
        ASSERT_TRUE(controller->setProcessingMode(BrainMode::offline));
        EXPECT_EQ(controller->draft.get().chatModel, c.proposed);
        EXPECT_EQ(controller->draft.get().chatProvider, QStringLiteral("Corvane Offline"));
        EXPECT_EQ(controller->chatLabel(), c.proposed + QStringLiteral(" (Corvane Offline)"));
        ASSERT_TRUE(controller->setProcessingMode(BrainMode::allModels));
        EXPECT_EQ(controller->draft.get().chatModel, QStringLiteral("gpt-4o"));
        EXPECT_EQ(controller->draft.get().chatProvider, QStringLiteral("OpenAI"));
        // Saved after the round trip, so the store must still hold the cloud pair, which the next
        // case starts from.
        ASSERT_TRUE(controller->save().ok());
        EXPECT_EQ(read(brain.objectId)->defaultChatProvider, QStringLiteral("OpenAI"));
    }
    auto offline = editing(brain);
    offline->setProcessingMode(BrainMode::offline);
    ASSERT_TRUE(offline->save().ok());
    // The mode must survive a save made while offline and be found again by a new sheet.
    auto reopened = editing(*read(brain.objectId));
    EXPECT_EQ(reopened->draft.get().processingMode, BrainMode::offline);
}

// A label uses the brain's own choice only when it has both model and provider. Otherwise it takes
// the whole pair from the application preference, and with neither it shows a prompt.
TEST_F(BrainSettingsControllerTest, LabelsFallBackToTheApplicationChoice)
{
    const BrainItemNew brain = storedBrain(QStringLiteral("Labels"));
    struct Case
    {
        const char* name;
        QString chatModel;
        QString chatProvider;
        std::optional<ModelPreference> chatPreference;
        QString label;
    };
    const Case cases[] = {
        { "own pair", QStringLiteral("gpt-4o"), QStringLiteral("OpenAI"), std::nullopt,
            QStringLiteral("gpt-4o (OpenAI)") },
        { "model without provider", QStringLiteral("gpt-4o"), QString(),
            ModelPreference { QStringLiteral("Claude"), QStringLiteral("claude-sonnet") },
            QStringLiteral("claude-sonnet (Claude)") },
        { "nothing anywhere", QString(), QString(), std::nullopt, QStringLiteral("Select a chat model") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        preferences.clear();
        if (c.chatPreference) {
            preferences.insert(BrainSettingsController::chatFeature, *c.chatPreference);
        }
        auto controller = editing(brain);
        // The draft is never saved, so the stored brain is the same at the start of each case.
        controller->chooseChatModel(c.chatModel, c.chatProvider);
        EXPECT_EQ(controller->chatLabel(), c.label);
    }
    auto controller = editing(brain);
    // The brain still uses the full-text model and the last case left no preferences, so there is
    // no indexing model to name.
    EXPECT_EQ(controller->embeddingLabel(), QStringLiteral("Select an indexing model"));
    controller->chooseEmbeddingModel(QStringLiteral("voyage-3"), QStringLiteral("VoyageAI"));
    EXPECT_EQ(controller->embeddingLabel(), QStringLiteral("voyage-3 (VoyageAI)"));
}

// A stored folder name that points upwards must not make the controller open or delete anything
// outside the brains folder. The second half shows the normal case, where the brain's own index
// folder is used.
TEST_F(BrainSettingsControllerTest, TheStorageFolderNeverLeavesTheBrainsFolder)
{
    BrainItemNew brain = storedBrain(QStringLiteral("Escape"));
    brain.safeName = QStringLiteral("../x");
    ASSERT_TRUE(brains->saveBrain(brain).ok());
    // A folder with the name the raw value would reach, outside the brains folder.
    const QString outside = dir.path() + QStringLiteral("/x_faiss_index_corvane");
    // The outside folder has to exist, since a check for existence alone would then accept it and
    // the test would notice.
    ASSERT_TRUE(QDir().mkpath(outside));

    auto controller = editing(*read(brain.objectId));
    EXPECT_TRUE(controller->hasStorageFolder());
    ASSERT_TRUE(controller->openStorageFolder());
    ASSERT_EQ(opened.size(), 1);
    // The brains folder itself is opened instead. Canonical paths are compared because a temporary
    // directory may be reached through a symbolic link.
    EXPECT_EQ(QFileInfo(opened.first()).canonicalFilePath(), QFileInfo(brainsDirectory()).canonicalFilePath());

    ASSERT_TRUE(controller->deleteBrain().ok());
    // Deleting removes the record but must leave the outside folder in place.
    EXPECT_TRUE(QFileInfo(outside).isDir());
    EXPECT_FALSE(read(brain.objectId));

    const BrainItemNew indexed = storedBrain(QStringLiteral("Indexed Brain"));
    const QString own = *BrainItemHub::indexFolder(indexed, brainsDirectory());
    ASSERT_TRUE(QDir().mkpath(own));
    auto second = editing(indexed);
    EXPECT_EQ(second->storageFolderToOpen(), own);
    auto creating = sheet();
    creating->openForCreate();
    // A brain that is still being created has no storage folder to offer.
    EXPECT_FALSE(creating->hasStorageFolder());
}

// The same controller must give both answers, so the global switch is read at each call and not
// kept from the time the sheet opened.
TEST_F(BrainSettingsControllerTest, TheRedactionCardReadsTheSwitchGiven)
{
    globalRedaction = false;
    auto controller = sheet();
    controller->openForCreate();
    EXPECT_FALSE(controller->globalRedactionEnabled());
    globalRedaction = true;
    EXPECT_TRUE(controller->globalRedactionEnabled());
}

} // namespace
} // namespace corvane::brainsettingstest
