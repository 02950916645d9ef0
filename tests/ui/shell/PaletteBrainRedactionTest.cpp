// The palette asked with a brain, in the program as main() composes it: the brain search's helper
// requests and the answer are one conversation, so a person named in the selection and in the
// brain's passages keeps one placeholder in every request, and what the user inserts has the names
// back.
#include "program/Program.h"
#include "ui/shell/PaletteOpening.h"

#include "ProgramOverHome.h"

#include "ai/engine/WritingHost.h"
#include "app/AppDelegate.h"
#include "app/WorkflowWiring.h"
#include "brain/BrainViewModel.h"
#include "brain/indexing/IndexingHub.h"
#include "chat/ChatThreadStore.h"
#include "chat/ViewModel.h"
#include "palette/SuperCommandVM.h"
#include "platform/InMemoryClipboard.h"
#include "platform/SyntheticKeys.h"
#include "redaction/RedactionSettings.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"
#include "testing/AsyncTestSupport.h"
#include "testing/PlaceholderEchoChat.h"
#include "testing/ScriptedServer.h"
#include "text/ModelReplyText.h"
#include "ui/kit/TextFields.h"
#include "ui/palette/BrainPopUpView.h"
#include "ui/palette/SuperCommandNewView.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QListView>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace corvane::ui::palette_brain_redaction_test {

using async_test::processEventsUntil;

const QString chatPath = QStringLiteral("/v1/chat/completions");
const QString selection = QStringLiteral("Margaret Holloway asked about the harbour office.");

/// The placeholder the request gives Margaret: the one in front of the selection's own words.
QString margaretIn(const QString& body)
{
    const QRegularExpressionMatch found
        = QRegularExpression(QStringLiteral("(PERSON_\\d+) asked about the harbour office")).match(body);
    return found.hasMatch() ? found.captured(1) : QString();
}

/// The placeholder the request gives Daniel: the one the typed instruction asks about.
QString danielIn(const QString& body)
{
    const QRegularExpressionMatch found = QRegularExpression(QStringLiteral("Did (PERSON_\\d+) call her")).match(body);
    return found.hasMatch() ? found.captured(1) : QString();
}

/// The user's own server: the answer (streamed for the palette, whole for a writing command) names, by the placeholder
/// its question gave her, the people the selection and the instruction name; the helpers' one-shot requests get an
/// empty analysis.
void serveModel(test::ScriptedServer& server)
{
    server.on("GET", QStringLiteral("/catalogue.json"), test::ScriptedResponse::json("[]"));
    server.on("GET", QStringLiteral("/v1/models"),
        test::ScriptedResponse::json(R"({"object":"list","data":[{"id":"local-model","object":"model"}]})"));
    server.respond("POST", chatPath, [](const test::RecordedRequest& request) {
        const QString body = QString::fromUtf8(request.body);
        if (body.contains(u"query analysis assistant")) {
            return test::ScriptedResponse::chatAnswer(request, "{}");
        }
        // A folder in the user's home is answered with the account as the request wrote it.
        static const QRegularExpression homeFolder(QStringLiteral("/home/([^/\\s\"]+)/"));
        if (const QRegularExpressionMatch folder = homeFolder.match(body); folder.hasMatch()) {
            return test::ScriptedResponse::chatAnswer(
                request, "Saved in /home/" + folder.captured(1).toStdString() + "/Documents.");
        }
        return test::ScriptedResponse::chatAnswer(
            request, "Ask " + margaretIn(body).toStdString() + " and " + danielIn(body).toStdString() + ".");
    });
}

class PaletteBrainRedactionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        ASSERT_NE(application, nullptr);
        serveModel(server);
        AppEnvironment::Machine machine = program_over_home::machine(home, doubles.services, server.baseUrl());
        machine.syntheticKeys = keys;
        AppEnvironment environment = AppEnvironment::compose(std::move(machine));
        environment.defaults->setValue(
            QStringLiteral("dynamicAIModelCatalogueURL"), server.url(QStringLiteral("/catalogue.json")));
        ASSERT_TRUE(program_over_home::answerOnOwnServer(environment, server.baseUrl(),
            { QStringLiteral("accuracySuperCommand"), QStringLiteral("accuracyContinue") }));
        shell = std::make_unique<Program>(*application, std::move(environment));
        QSignalSpy launched(&shell->delegate(), &AppDelegate::didFinishLaunching);
        QSignalSpy jobs(&shell->delegate(), &AppDelegate::launchJobsFinished);
        shell->shell().start();
        ASSERT_TRUE(processEventsUntil([&] { return launched.count() > 0 && jobs.count() > 0; }));
        // Off in general: the brain's own setting is what redacts its run.
        shell->delegate().environment().redactionSettings->setEnabled(false);
    }

    void TearDown() override
    {
        program_over_home::waitForQuietSecrets(*doubles.secrets);
        shell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    AppDelegate& delegate() { return shell->delegate(); }

    BrainItemNew addBrain(const QString& name)
    {
        BrainViewModel* brains = delegate().brains();
        EXPECT_NE(brains, nullptr);
        brains->addNewBrain();
        BrainItemNew draft = *brains->selectedBrain.get();
        draft.name = name;
        draft.smartRedactionModeRaw = qint16(BrainSmartRedactionMode::alwaysEnable);
        EXPECT_TRUE(brains->saveBrain(draft).ok());
        return *brains->selectedBrain.get();
    }

    /// Keeps `text` as a note of the brain and waits until it is indexed.
    ::testing::AssertionResult addNote(const BrainItemNew& brain, const QString& text)
    {
        IndexingHub& hub = *delegate().environment().indexing->hub;
        if (!processEventsUntil([&] { return !hub.isAcquired(); })) {
            return ::testing::AssertionFailure() << "indexing never went idle";
        }
        if (!delegate()
                 .workflowWiring()
                 .addWorkflowNote(brain.objectId, *brain.name, text, QStringLiteral("Harbour"))
                 .ok()) {
            return ::testing::AssertionFailure() << "the note was not kept";
        }
        const auto indexed = [&] {
            const Result<QList<BrainFiles>> rows = delegate().stores().main().viewContext().fetch<BrainFiles>();
            return rows.ok() && std::any_of(rows->begin(), rows->end(), [](const BrainFiles& row) {
                return row.type == brainfile::typeNotes && row.isLoaded == brainfile::indexed;
            });
        };
        if (!processEventsUntil([&] { return !hub.isAcquired() && indexed(); })) {
            return ::testing::AssertionFailure() << "the note was never indexed";
        }
        return ::testing::AssertionSuccess();
    }

    /// The brain whose note names both people, and the clipboard's texts at each paste from now on.
    void brainAndClipboard()
    {
        harbour = addBrain(QStringLiteral("Harbour"));
        ASSERT_TRUE(addNote(harbour, QStringLiteral("Daniel Okafor met Margaret Holloway at the harbour office.")));
        QObject::connect(doubles.clipboard.get(), &Clipboard::changed, &receiver, [this](ClipboardMode mode) {
            if (mode == ClipboardMode::Clipboard) {
                pasted.append(doubles.clipboard->text());
            }
        });
    }

    /// The palette opened on the selection, the brain chosen and the question about Daniel asked, as
    /// the user types it and presses Return; `palette` is the palette once its answer is shown.
    void askHarbourOnTheSelection(SuperCommandNewView*& palette, const QString& selected = selection)
    {
        delegate().environment().writingHost->openSuperCommand(selected, QString(), PaletteSnippetItem { QString() });
        ASSERT_TRUE(processEventsUntil([&] {
            palette = shell->shell().palette().window();
            return palette && palette->isVisible() && palette->brainChooser()->brains().contains(*harbour.name);
        }));
        palette::SuperCommandVM* model = shell->shell().palette().model();
        palette->brainChooser()->setSelectedBrain(*harbour.name);
        ASSERT_EQ(palette->selectedBrain(), *harbour.name);
        palette->setHintText(QStringLiteral("Did Daniel Okafor call her? "));
        ASSERT_TRUE(processEventsUntil([&] { return palette->list()->model()->rowCount() == 0; }));
        QTest::keyClick(palette->field(), Qt::Key_Return);
        ASSERT_TRUE(processEventsUntil([&] {
            return palette->insertButton()->isVisible() && palette->followUpButton()->isVisible()
                && !model->commandRun().showLoader.get();
        })) << model->commandRun().statusText.get().toStdString();
    }

    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    std::shared_ptr<RecordingSyntheticKeys> keys = std::make_shared<RecordingSyntheticKeys>();
    std::unique_ptr<Program> shell;
    BrainItemNew harbour;
    QStringList pasted;
    QObject receiver;
};

/// The people as a request numbered them ("PERSON_1/PERSON_2", Margaret first), for every request
/// that carries the question; the answer's (the one that carries the passage) last.
::testing::AssertionResult oneNumbering(const std::vector<test::RecordedRequest>& requests)
{
    const QRegularExpression passageOf(QStringLiteral("(PERSON_\\d+) met (PERSON_\\d+) at the harbour office"));
    QStringList helpers;
    QString answer;
    for (const test::RecordedRequest& request : requests) {
        const QString body = QString::fromUtf8(request.body);
        if (body.contains(u"Holloway") || body.contains(u"Okafor")) {
            return ::testing::AssertionFailure() << "a name left in clear: " << body.toStdString();
        }
        if (body.contains(passageOf)) {
            answer = body;
        } else if (!margaretIn(body).isEmpty()) {
            helpers << margaretIn(body) + u'/' + danielIn(body);
        }
    }
    if (helpers.isEmpty()) {
        return ::testing::AssertionFailure() << "the brain search asked the model nothing about the question";
    }
    const QRegularExpressionMatch passage = passageOf.match(answer);
    if (!passage.hasMatch()) {
        return ::testing::AssertionFailure() << "no answer request carries the passage";
    }
    const QString asked = margaretIn(answer) + u'/' + danielIn(answer);
    const QString passed = passage.captured(2) + u'/' + passage.captured(1);
    if (asked != passed || margaretIn(answer) == danielIn(answer) || helpers.count(asked) != helpers.size()) {
        return ::testing::AssertionFailure() << "answer " << asked.toStdString() << ", passage " << passed.toStdString()
                                             << ", helpers " << helpers.join(u' ').toStdString();
    }
    return ::testing::AssertionSuccess();
}

// The passage names Daniel and Margaret; the typed instruction asks about Daniel, the selection
// names Margaret. The search's helpers carry the instruction first, the answer the selection first:
// numbered afresh for the answer, they would swap.
TEST_F(PaletteBrainRedactionTest, APreviewNumbersEachPersonOnceForTheSearchAndTheAnswerAndInsertsTheNames)
{
    brainAndClipboard();
    if (HasFatalFailure()) {
        return;
    }

    SuperCommandNewView* palette = nullptr;
    ASSERT_NO_FATAL_FAILURE(askHarbourOnTheSelection(palette));
    palette::SuperCommandVM* model = shell->shell().palette().model();

    EXPECT_TRUE(oneNumbering(server.requestsTo("POST", chatPath)));
    EXPECT_EQ(model->commandRun().previewText.get(), QStringLiteral("Ask Margaret Holloway and Daniel Okafor."));
    QTest::mouseClick(palette->insertButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !keys->sent.isEmpty(); }));
    EXPECT_EQ(pasted.value(0), QStringLiteral("Ask Margaret Holloway and Daniel Okafor."));
}

// The brain's passages reach the answer between "<Context>" and "</Context>", the question after
// them; a chat followed from the answer finds that question, not the passages, as the user's turn.
TEST_F(PaletteBrainRedactionTest, ABrainAnswerCarriesItsPassagesInAContextBlockThatTheFollowedChatKeepsApart)
{
    brainAndClipboard();
    if (HasFatalFailure()) {
        return;
    }

    SuperCommandNewView* palette = nullptr;
    ASSERT_NO_FATAL_FAILURE(askHarbourOnTheSelection(palette));

    const QRegularExpression block(
        QStringLiteral("<Context>[^<]*PERSON_\\d+ met PERSON_\\d+ at the harbour office[^<]*</Context>"));
    const std::vector<test::RecordedRequest> requests = server.requestsTo("POST", chatPath);
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [&](const test::RecordedRequest& request) {
        const QString body = QString::fromUtf8(request.body);
        return body.contains(block) && body.indexOf(u"</Context>") < body.indexOf(u"Now, PERSON_");
    })) << "no answer request holds the passage in a context block before the question";

    QTest::mouseClick(palette->followUpButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !palette->isVisible(); }));
    chat::ChatThreadStore threads(delegate().stores().chat());
    const Result<QList<BrainMessages>> stored = threads.threadsOfBrain(*harbour.name, harbour.brainId);
    ASSERT_TRUE(stored.ok() && stored->size() == 1);
    const Result<QList<MessageRowCD>> turns = threads.messages(stored->first());
    ASSERT_TRUE(turns.ok() && turns->size() == 1);
    const QString sent = turns->first().sendText.value_or(QString());
    EXPECT_TRUE(sent.startsWith(u"<Context>")) << sent.toStdString();
    EXPECT_EQ(breakContextQuestionExtract(sent), selection + QStringLiteral("\nDid Daniel Okafor call her?"));
}

// The followed chat's first turn holds the palette's question after the brain's passages, joined by the program's
// "Now, ". Carried again by the chat's next turn, the joint is still the program's: the selection's first words stay
// as written, and each person keeps one placeholder in every request of that turn.
TEST_F(PaletteBrainRedactionTest, AFollowedChatCarriesThePalettesQuestionWithTheProgramsJointAsItsOwn)
{
    brainAndClipboard();
    if (HasFatalFailure()) {
        return;
    }
    SuperCommandNewView* palette = nullptr;
    ASSERT_NO_FATAL_FAILURE(
        askHarbourOnTheSelection(palette, QStringLiteral("Can you ask Margaret Holloway about the harbour office?")));
    QTest::mouseClick(palette->followUpButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !palette->isVisible(); }));
    chat::ViewModel& session = delegate().chatSession();
    ASSERT_TRUE(processEventsUntil([&] { return session.messages().size() == 1 && !session.hasActiveStreaming(); }));

    const size_t from = server.requestsTo("POST", chatPath).size();
    ASSERT_NO_FATAL_FAILURE(test::askInTheChat(delegate(), QStringLiteral("May I tell Margaret the date?"), false));
    const std::vector<test::RecordedRequest> all = server.requestsTo("POST", chatPath);
    ASSERT_GT(all.size(), from);
    bool carried = false;
    for (auto it = all.begin() + qsizetype(from); it != all.end(); ++it) {
        const QString body = QString::fromUtf8(it->body);
        for (const char* name : { "Margaret", "Holloway", "Daniel", "Okafor" }) {
            EXPECT_FALSE(body.contains(QLatin1String(name))) << name << " left in clear: " << body.toStdString();
        }
        if (!body.contains(u"about the harbour office?")) {
            continue;
        }
        carried = true;
        EXPECT_TRUE(body.contains(u"Can you ask PERSON_")) << body.toStdString();
        EXPECT_EQ(test::personPlaceholdersOf(body).size(), 2) << body.toStdString();
    }
    EXPECT_TRUE(carried) << "no request of the chat's next turn carries the palette's question";
}

// The brain's own instructions are the palette answer's system message: they are the user's words
// and leave redacted, in the conversation the question's placeholders come from.
TEST_F(PaletteBrainRedactionTest, ABrainsOwnInstructionsLeaveThePaletteRedacted)
{
    brainAndClipboard();
    if (HasFatalFailure()) {
        return;
    }
    harbour.systemHeadline = QStringLiteral("Answer as Tobias Lindqvist would, copying tobias@example.com.");
    ASSERT_TRUE(delegate().brains()->saveBrain(harbour).ok());

    SuperCommandNewView* palette = nullptr;
    ASSERT_NO_FATAL_FAILURE(askHarbourOnTheSelection(palette));
    palette::SuperCommandVM* model = shell->shell().palette().model();

    EXPECT_TRUE(oneNumbering(server.requestsTo("POST", chatPath)));
    const QRegularExpression redacted(QStringLiteral("Answer as PERSON_\\d+ would, copying EMAIL_\\d+\\."));
    const std::vector<test::RecordedRequest> requests = server.requestsTo("POST", chatPath);
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [&](const test::RecordedRequest& request) {
        return QString::fromUtf8(request.body).contains(redacted);
    })) << "no answer request carries the brain's instructions redacted";
    for (const test::RecordedRequest& request : requests) {
        EXPECT_FALSE(request.body.contains("Lindqvist") || request.body.contains("tobias@example.com"))
            << request.body.toStdString();
    }
    EXPECT_EQ(model->commandRun().previewText.get(), QStringLiteral("Ask Margaret Holloway and Daniel Okafor."));
}

// The brain's writing command writes its answer over the selection: the search's helpers and the
// command's request are one conversation too, and what is written back has the names.
TEST_F(PaletteBrainRedactionTest, ABrainWritingCommandNumbersEachPersonOnceAndWritesTheNamesBack)
{
    brainAndClipboard();
    if (HasFatalFailure()) {
        return;
    }

    delegate().environment().writingHost->openSuperCommand(
        QStringLiteral("Did Daniel Okafor call her? ") + selection, QString(), PaletteSnippetItem { QString() });
    SuperCommandNewView* palette = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        palette = shell->shell().palette().window();
        return palette && palette->isVisible();
    }));
    const QString entry = QStringLiteral("Continue write using ") + *harbour.name;
    QTest::keyClicks(palette->field(), QStringLiteral("Continue write"));
    QListView* list = palette->list();
    QModelIndex row;
    ASSERT_TRUE(processEventsUntil([&] {
        const QModelIndexList found
            = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, entry, 1, Qt::MatchExactly);
        row = found.isEmpty() ? QModelIndex() : found.first();
        return row.isValid();
    })) << "the palette offers "
        << entry.toStdString();
    list->scrollTo(row);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
    ASSERT_TRUE(processEventsUntil([&] { return !keys->sent.isEmpty(); }));

    EXPECT_TRUE(oneNumbering(server.requestsTo("POST", chatPath)));
    ASSERT_FALSE(pasted.isEmpty());
    EXPECT_TRUE(pasted.last().contains(QStringLiteral("Ask Margaret Holloway and Daniel Okafor.")))
        << pasted.last().toStdString();
}

// With redaction on, a selection naming a folder in the user's home leaves with the folder's account
// as a placeholder and the rest of the path as written; the answer shown has the account back.
TEST_F(PaletteBrainRedactionTest, AHomeFolderInTheSelectionLeavesWithItsAccountRedactedAndComesBackInTheAnswer)
{
    delegate().environment().redactionSettings->setEnabled(true);
    delegate().environment().writingHost->openSuperCommand(
        QStringLiteral("The minutes are in /home/tkoval/Documents/harbour.md"), QString(),
        PaletteSnippetItem { QString() });
    SuperCommandNewView* palette = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        palette = shell->shell().palette().window();
        return palette && palette->isVisible();
    }));
    palette::SuperCommandVM* model = shell->shell().palette().model();
    palette->setHintText(QStringLiteral("Where are the minutes? "));
    ASSERT_TRUE(processEventsUntil([&] { return palette->list()->model()->rowCount() == 0; }));
    QTest::keyClick(palette->field(), Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] {
        return model->commandRun().previewText.get() == QStringLiteral("Saved in /home/tkoval/Documents.")
            && !model->commandRun().showLoader.get();
    })) << model->commandRun().previewText.get().toStdString();
    const std::vector<test::RecordedRequest> sent = server.requestsTo("POST", chatPath);
    ASSERT_FALSE(sent.empty());
    bool pathSent = false;
    for (const test::RecordedRequest& request : sent) {
        const QString body = QString::fromUtf8(request.body);
        EXPECT_FALSE(body.contains(u"tkoval")) << "the account left in clear: " << request.body.toStdString();
        pathSent = pathSent
            || QRegularExpression(QStringLiteral("/home/PERSON_\\d+/Documents/harbour\\.md")).match(body).hasMatch();
    }
    EXPECT_TRUE(pathSent) << "the selection's path did not reach the model with its folders and file";
}

} // namespace corvane::ui::palette_brain_redaction_test
