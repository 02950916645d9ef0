/*
 * Sets up the environment in which the file list's controller is tested. The constructor wires
 * indexing, hub and parsers into a view model and saves one brain. A test then builds rows in a
 * graph with fileRow, writes them with storeFiles and opens a controller through makeList.
 * Requests that would leave the program, such as opening a link or copying text, are recorded in
 * the fixture's lists for the test to read.
 */
#pragma once

#include "brain/BrainFileTestSupport.h"
#include "brain/IndexingTestSupport.h"

#include "brain/BrainViewModel.h"
#include "brain/filelist/BrainFileListController.h"
#include "brain/indexing/IndexingHub.h"
#include "ingest/ParserDispatch.h"
#include "redaction/BrainDirectory.h"
#include "store/ObjectStore.h"
#include "store/Relationships.h"
#include "store/StoreSchemas.h"
#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

namespace corvane::filelisttest {

/// A brain controller over a temporary store and brains folder, its indexing embedding through a
/// scripted local server, with one saved brain selected; file rows are stored straight into it.
struct FileListFixture
{
    // The hub is built from the sessions, and both hub and parsers are placed in the shared
    // indexing services before the view model receives them.
    FileListFixture()
    {
        sessions = indexingtest::scriptedSessions(brainsDirectory(), server, http, model);
        ParserServices parserServices;
        parserServices.scheduler = std::make_shared<ParseScheduler>();
        hub = std::make_shared<IndexingHub>(IndexingHubServices { sessions, nullptr, {} });
        indexing->hub = hub;
        indexing->parsers = std::make_shared<ParserCaller>(std::make_shared<ParserDispatch>(parserServices));
        BrainViewModelServices s;
        s.store = &main;
        s.chatStore = &chat;
        s.brainsDirectory = brainsDirectory();
        s.embeddingModel = model;
        s.indexing = indexing;
        s.forgetEntityMap = [](const QString&) {
        };
        s.forgetStatistics = [](const QUuid&) -> Result<void> {
            return {};
        };
        s.redactionBrains = std::make_shared<BrainDirectorySnapshot>();
        // This callback and the ones like it capture the fixture itself, so the fixture must stay
        // at one address for as long as the view model or a list can call them.
        s.openUrl = [this](const QUrl& url) {
            opened.append(url);
            return true;
        };
        s.revealPath = [this](const QString& path) {
            revealed.append(path);
            return true;
        };
        vm = std::make_unique<BrainViewModel>(s);
        vm->addNewBrain();
        // addNewBrain has to leave a brain selected, since the optional is dereferenced without a
        // check. The record is a copy, so the new name takes effect only through saveBrain.
        BrainItemNew record = *vm->selectedBrain.get();
        record.name = QStringLiteral("Research");
        // A constructor cannot use the ASSERT macros, which return from the function, so a failed
        // save is reported and setup goes on.
        EXPECT_TRUE(vm->saveBrain(record).ok());
        // Taken again after the save, so that brain holds the selected record under its new name.
        // It is a copy and does not follow later changes.
        brain = *vm->selectedBrain.get();
    }

    QString brainsDirectory() const { return dir.path() + QStringLiteral("/brains"); }

    /// Stores `graph` as the brain's files, `roots` being its top level.
    void storeFiles(BrainFileGraph& graph, const QList<QUuid>& roots)
    {
        // The rows enter the context first, then the brain is linked to its roots, and one save
        // covers both. A failing ASSERT leaves only this method; the calling test carries on
        // unless it checks for a fatal failure.
        StoreContext& context = main.viewContext();
        ASSERT_TRUE(graph.commit(context, roots).ok());
        context.setRelated(relationships::brainFiles, brain.objectId, roots);
        ASSERT_TRUE(context.save().ok());
    }

    /// A connected integration of the brain: its record key; `externalId` is its own identifier.
    QUuid integration(const QString& type, const QUuid& externalId)
    {
        ExternalIntegration record;
        record.integrationType = type;
        record.externalIntergrationID = externalId;
        record.brainItemNew = brain.objectId;
        main.viewContext().insert(record);
        EXPECT_TRUE(main.viewContext().save().ok());
        return record.objectId;
    }

    // The view model and the store are handed over as raw pointers, so a list made from these
    // services must be destroyed before the fixture. The hub is shared, which lets removalEnded
    // watch the same lock that the list uses.
    filelist::BrainFileListServices listServices()
    {
        filelist::BrainFileListServices services;
        services.brains = vm.get();
        services.store = &main;
        services.hub = hub;
        services.copyText = [this](const QString& text) {
            copied.append(text);
        };
        services.openAudioModelWindow = [this] {
            ++audioWindowOpened;
        };
        return services;
    }

    std::unique_ptr<filelist::BrainFileListController> makeList(
        filelist::SourceScope scope, std::optional<ConnectedSource> source = std::nullopt)
    {
        return std::make_unique<filelist::BrainFileListController>(listServices(), scope, source);
    }

    /// Waits for a removal's chunks to leave the brain (on a worker) and its lock to be free.
    bool removalEnded()
    {
        // Both conditions must hold at the same moment. The result is false if the wait runs out,
        // so callers have to check it.
        return async_test::processEventsUntil(
            [this] { return !vm->removals().isDeletingFiles.get() && !hub->isAcquired(); });
    }

    /// The paths of every file row the store holds.
    QStringList storedPaths()
    {
        QStringList paths;
        // The result is kept in a named variable because a range-for over the value of a temporary
        // could read a list that is already destroyed.
        const Result<QList<BrainFiles>> rows = main.viewContext().fetch<BrainFiles>();
        for (const BrainFiles& row : rows.value()) {
            // The row at mainPath is left out of the answer, while a row without a path appears as
            // an empty string.
            if (row.path != brainfile::mainPath) {
                paths.append(row.path.value_or(QString()));
            }
        }
        // Sorting makes comparisons independent of the order in which the store returns rows.
        paths.sort();
        return paths;
    }

    // Declaration order matters. The folder comes first, so it exists before the stores open in it
    // and is deleted after they close. The view model comes after the stores, server and hub, so
    // it is destroyed while the things it points to still exist.
    QTemporaryDir dir;
    ObjectStore main { mainStoreDefinition(), mainStoreProfile(), dir.path() };
    ObjectStore chat { StoreDefinition { QStringLiteral("BrainMessages"), { chatSchemaPart() } },
        StoreProfile { QStringLiteral("PersistenceControllerBrain"), QStringLiteral("Brain"), false }, dir.path() };
    test::ScriptedServer server;
    std::shared_ptr<HttpClient> http = std::make_shared<HttpClient>();
    ModelPreference model { QStringLiteral("OpenAI"), QStringLiteral("custom-embedder") };
    std::shared_ptr<IndexingSessions> sessions;
    std::shared_ptr<IndexingHub> hub;
    // Created at its declaration because the constructor body writes straight into its members.
    std::shared_ptr<IndexingRunServices> indexing = std::make_shared<IndexingRunServices>();
    std::unique_ptr<BrainViewModel> vm;
    BrainItemNew brain;
    QList<QUrl> opened;
    QStringList revealed;
    QStringList copied;
    int audioWindowOpened = 0;
};

/// A stored file row of a kind, in a state.
inline QUuid fileRow(BrainFileGraph& graph, const QString& path, qint16 state,
    const QString& type = brainfile::typeFile, std::optional<QUuid> integration = std::nullopt)
{
    // The row exists only in the graph until storeFiles commits it, so a caller can still change
    // it through graph.edit with the returned key.
    const QUuid key = brainfiletest::leaf(graph, path, state, type);
    graph.edit(key).externalIntegration = integration;
    // Every state other than indexed gets the unloaded summary, so a test that needs a partial one
    // must set it afterwards.
    graph.edit(key).isFullyLoadedAsync
        = state == brainfile::indexed ? QStringLiteral("loadedState") : QStringLiteral("unloadedState");
    return key;
}

} // namespace corvane::filelisttest
