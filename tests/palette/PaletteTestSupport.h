/*
 * Gives palette tests a desk that writes down what it is asked to do, and a fixture that joins the
 * palette model to stores in a temporary folder and to a scripted server. A test scripts an
 * answer, takes the model, runs an entry, and then reads the desk's lists, the stores or the
 * server's requests. The services hold plain pointers into the fixture, so a model built from them
 * must not be used once the fixture is gone.
 */
#pragma once

#include "palette/PaletteServices.h"
#include "palette/RecentCommands.h"
#include "palette/SuperCommandVM.h"
#include "store/ObjectStore.h"
#include "store/StoreContext.h"
#include "store/StoreStacks.h"
#include "testing/TestGate.h"

#include "../ai/engine/EngineTestSupport.h"

#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace corvane::palette::test {

/// The desk as a recording: what the palette pasted, copied and opened.
class RecordingDesk : public PaletteDesk
{
public:
    QString app = QStringLiteral("gedit");
    QString url;
    QString selection;
    // Not owned. While it is set, an address read is suspended until the test opens it; null gives
    // the address without waiting.
    corvane::test::TestGate* pageRead = nullptr;
    /// The browser in front takes scripts, and the text its page gives.
    bool pageReadable = false;
    QString pageText;
    int pageReads = 0;

    QStringList pasted;
    QStringList copied;
    std::vector<std::pair<QString, QString>> diffs;
    QList<QUrl> openedUrls;
    QStringList preferences;
    QList<ToolsAndUtils> tools;
    std::vector<ThreadOpening> threads;
    QStringList errors;
    QList<QUuid> snippetEditors;
    int audioWindows = 0;

    QString activeApp() const override { return app; }
    bool canReadPageText() const override { return pageReadable; }
    QCoro::Task<QString> readPageText() override
    {
        ++pageReads;
        co_return pageText;
    }
    /// The page in front as it is when asked, given once `pageRead` opens when one is set: the
    /// desktop's read of it takes that long.
    QCoro::Task<QString> readActiveUrl() override
    {
        // Taken before the wait, so a test that changes `url` while the gate is shut still gets
        // the address from the moment of asking.
        const QString asked = url;
        if (pageRead) {
            auto waiting = pageRead->wait();
            co_await std::move(waiting);
        }
        co_return asked;
    }
    QCoro::Task<CapturedSelection> captureSelection() override { co_return CapturedSelection { selection, {} }; }
    void pasteIntoSource(const QString& text) override { pasted << text; }
    void offerDiff(const QString& original, const QString& changed) override { diffs.emplace_back(original, changed); }
    void copyToClipboard(const QString& text) override { copied << text; }
    bool openUrl(const QUrl& address) override
    {
        openedUrls << address;
        return true;
    }
    void openPreferences(const QString& pane) override { preferences << pane; }
    void openTool(ToolsAndUtils tool) override { tools << tool; }
    void openThread(const ThreadOpening& opening) override { threads.push_back(opening); }
    // Title and message become one string, "T" and "M" giving "T|M", so a single comparison checks
    // both.
    void openErrorWindow(const QString& title, const QString& message) override { errors << title + u'|' + message; }
    void openSnippetEditor(const QUuid& id) override { snippetEditors << id; }
    void openAudioModelWindow() override { ++audioWindows; }
};

/// The palette model over real stores in a temporary folder, the scripted server as the palette's
/// model ("accuracySuperCommand" is OpenAI at the server) and a recording desk.
class PaletteFixture : public corvane::test::EngineFixture
{
public:
    PaletteFixture()
    {
        StoreStacks::Options options;
        options.folder = storesDir.path();
        stacks = std::make_unique<StoreStacks>(std::move(options));
        // Built on the recents store, so the stacks have to exist first.
        recents = std::make_unique<RecentCommands>(stacks->recents(), clock);
        storeFeatureModel(QStringLiteral("accuracySuperCommand"), corvane::test::openAI());
    }

    SuperCommandServices services()
    {
        SuperCommandServices s;
        s.desk = &desk;
        s.preview.providers = factory;
        s.preview.synced = store.get();
        s.preview.defaults = defaults.get();
        s.engine = engine.get();
        s.mainStore = &stacks->main();
        s.chatStore = &stacks->chat();
        s.recents = recents.get();
        return s;
    }

    SuperCommandVM& model()
    {
        // Built on first use, so what a test changes before the first call is already in place. A
        // model the test has put into `vm` itself is returned as it is.
        if (!vm) {
            vm = std::make_unique<SuperCommandVM>(services());
        }
        return *vm;
    }

    BrainItemNew addBrain(const QString& name)
    {
        BrainItemNew brain;
        brain.name = name;
        // Set here so that the returned record carries the id a test compares with the model's.
        brain.brainId = QUuid::createUuid();
        StoreContext& context = stacks->main().viewContext();
        context.insert(brain);
        EXPECT_TRUE(context.save());
        return brain;
    }

    void removeBrain(const BrainItemNew& brain)
    {
        StoreContext& context = stacks->main().viewContext();
        context.remove(brain);
        EXPECT_TRUE(context.save());
    }

    /// A streamed answer of these pieces, `gap` apart.
    void serveAnswer(const QStringList& pieces, std::chrono::milliseconds gap = std::chrono::milliseconds(5))
    {
        std::vector<QByteArray> chunks;
        for (const QString& piece : pieces) {
            chunks.push_back(corvane::test::sseChunk(piece.toUtf8().constData()));
        }
        // Without the closing chunk the stream would lack its normal end.
        chunks.push_back(corvane::test::sseDone());
        server.on("POST", chatPath, corvane::test::ScriptedResponse::eventStream(std::move(chunks), gap));
    }

    // Members are destroyed in reverse order: the model goes first, then the desk, the recents and
    // the stacks, and the folder under the stores last. Keep this order when adding members.
    QTemporaryDir storesDir;
    std::unique_ptr<StoreStacks> stacks;
    std::unique_ptr<RecentCommands> recents;
    RecordingDesk desk;
    std::unique_ptr<SuperCommandVM> vm;
};

} // namespace corvane::palette::test
