// A writing command run on text selected in another application, in the program as main() composes
// it with redaction on: chosen in the palette or typed in the quick action bar, or a snippet of the
// user's own. What leaves names nobody and no contact in clear while the program's instruction
// around the selection leaves as written; what is pasted back has the names.
#include "program/Program.h"
#include "ui/shell/PaletteOpening.h"
#include "ui/shell/QuickActionWiring.h"
#include "ui/shell/StatusBarController.h"

#include "ProgramDesk.h"
#include "ProgramOverHome.h"

#include "ai/engine/AIEngine.h"
#include "ai/engine/AIEntries.h"
#include "ai/engine/WritingActions.h"
#include "ai/engine/WritingHost.h"
#include "ai/engine/WritingPrompts.h"
#include "app/AppDelegate.h"
#include "palette/SuperCommandVM.h"
#include "platform/AccessibilityDouble.h"
#include "platform/InMemoryClipboard.h"
#include "platform/SyntheticKeys.h"
#include "redaction/RedactionSettings.h"
#include "store/Entities.h"
#include "store/ObjectStore.h"
#include "store/StoreSchemas.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ConversationTable.h"
#include "testing/ScriptedServer.h"
#include "ui/kit/TextFields.h"
#include "ui/overlay/QuickActionBarBinding.h"
#include "ui/overlay/TamselQuickActionBar.h"
#include "ui/palette/SuperCommandNewView.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QCheckBox>
#include <QListView>
#include <QListWidget>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace corvane::ui::writing_command_redaction_test {

using async_test::processEventsUntil;

const QString chatPath = QStringLiteral("/v1/chat/completions");
const QString selection = QStringLiteral(
    "Margaret Holloway asked Daniel Okafor to call +44 20 7946 0958 or write to mholloway@example.org.");
/// The selection as a request writes it, placeholders or names: the answer repeats it.
const QRegularExpression selectionShape(QStringLiteral(
    "(?:PERSON_\\d+|Margaret Holloway) asked (?:PERSON_\\d+|Daniel Okafor) to call .+? or write to \\S+?\\."));

/// The text of every message of a request, in order.
QStringList messagesOf(const test::RecordedRequest& request)
{
    QStringList texts;
    const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
    if (!body.is_object() || !body.contains("messages")) {
        return texts;
    }
    for (const nlohmann::json& message : body["messages"]) {
        const nlohmann::json& content = message["content"];
        if (content.is_string()) {
            texts << QString::fromStdString(content.get<std::string>());
        } else {
            QString joined;
            for (const nlohmann::json& block : content) {
                joined += QString::fromStdString(block.value("text", std::string()));
            }
            texts << joined;
        }
    }
    return texts;
}

/// The user's own server: a writing request gets back "Done: " and the selection as the request
/// wrote it, streamed or whole as asked.
void serveModel(test::ScriptedServer& server)
{
    server.on("GET", QStringLiteral("/catalogue.json"), test::ScriptedResponse::json("[]"));
    server.on("GET", QStringLiteral("/v1/models"),
        test::ScriptedResponse::json(R"({"object":"list","data":[{"id":"local-model","object":"model"}]})"));
    server.respond("POST", chatPath, [](const test::RecordedRequest& request) {
        const QString body = messagesOf(request).join(u'\n');
        const QRegularExpressionMatch found = selectionShape.match(body);
        return test::ScriptedResponse::chatAnswer(
            request, found.hasMatch() ? "Done: " + found.captured(0).toStdString() : std::string("Nothing"));
    });
}

class WritingCommandRedactionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        ASSERT_NE(application, nullptr);
        serveModel(server);
        AppEnvironment::Machine machine = program_over_home::machine(home, doubles.services, server.baseUrl());
        machine.syntheticKeys = keys;
        machine.defaults->setValue(QStringLiteral("alreadyInstalled"), true);
        machine.launchWindowDelay = std::chrono::hours(1);
        machine.accessibility = desktop;
        machine.windowSystem = windows;
        {
            ObjectStore seed(mainStoreDefinition(), mainStoreProfile(), machine.storeFolder);
            ASSERT_TRUE(seed.isLoaded());
            SnippetItem snippet;
            snippet.title = QStringLiteral("Thank Priya");
            snippet.instruction = QStringLiteral("Thank Priya Raman (priya.raman@example.net) for the introduction");
            seed.viewContext().insert(snippet);
            ASSERT_TRUE(seed.viewContext().save());
        }
        AppEnvironment environment = AppEnvironment::compose(std::move(machine));
        environment.defaults->setValue(
            QStringLiteral("dynamicAIModelCatalogueURL"), server.url(QStringLiteral("/catalogue.json")));
        ASSERT_TRUE(program_over_home::answerOnOwnServer(environment, server.baseUrl(),
            { QStringLiteral("accuracySuperCommand"), QStringLiteral("accuracyRewrite"),
                QStringLiteral("accuracyTranslate"), QStringLiteral("accuracyGrammar"),
                QStringLiteral("accuracySnippet"), QStringLiteral("accuracyContent"), QStringLiteral("accuracyUtility"),
                QStringLiteral("accuracyZazedEdod"), QStringLiteral("accuracyContinue") }));
        shell = std::make_unique<Program>(*application, std::move(environment));
        QSignalSpy launched(&shell->delegate(), &AppDelegate::didFinishLaunching);
        QSignalSpy jobs(&shell->delegate(), &AppDelegate::launchJobsFinished);
        shell->shell().start();
        ASSERT_TRUE(
            processEventsUntil([&] { return launched.count() > 0 && jobs.count() > 0 && shell->shell().statusBar(); }));
        shell->delegate().environment().redactionSettings->setEnabled(true);
        QObject::connect(doubles.clipboard.get(), &Clipboard::changed, &receiver, [this](ClipboardMode mode) {
            if (mode == ClipboardMode::Clipboard) {
                pasted.append(doubles.clipboard->text());
            }
        });
    }

    void TearDown() override
    {
        program_over_home::waitForQuietSecrets(*doubles.secrets);
        shell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    AppDelegate& delegate() { return shell->delegate(); }

    /// The palette opened over the selection, `entry` typed and its row clicked.
    void runFromThePalette(const QString& typed, const QString& entry, const QString& selected = selection)
    {
        delegate().environment().writingHost->openSuperCommand(selected, QString(), PaletteSnippetItem { QString() });
        SuperCommandNewView* palette = nullptr;
        ASSERT_TRUE(processEventsUntil([&] {
            palette = shell->shell().palette().window();
            return palette && palette->isVisible();
        }));
        QTest::keyClicks(palette->field(), typed);
        QListView* list = palette->list();
        QModelIndex row;
        ASSERT_TRUE(processEventsUntil([&] {
            const QModelIndexList found
                = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, entry, 1, Qt::MatchExactly);
            row = found.isEmpty() ? QModelIndex() : found.first();
            return row.isValid();
        })) << "the palette offers no "
            << entry.toStdString();
        list->scrollTo(row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
    }

    /// The quick action bar opened from the status menu over the selection of an editor in front,
    /// set to answer in place.
    QuickActionBarWindow* openBarOverTheSelection(qint64 window, const QString& selected = selection)
    {
        program_desk::bringToFront(delegate(), *windows, QStringLiteral("org.gnome.TextEditor"), window);
        EXPECT_TRUE(doubles.clipboard->setText(selected, ClipboardMode::Selection));
        QAction* entry = nullptr;
        for (QAction* item : shell->shell().statusBar()->statusBarMenu().actions()) {
            entry = item->text() == QLatin1String("Quick Actions") ? item : entry;
        }
        EXPECT_NE(entry, nullptr);
        if (!entry) {
            return nullptr;
        }
        entry->trigger();
        TamselQuickActionBar& bar = shell->shell().quickActions().quickActionBar();
        EXPECT_TRUE(processEventsUntil([&] { return bar.window() && bar.window()->isVisible(); }));
        QuickActionBarWindow* opened = bar.window();
        EXPECT_TRUE(processEventsUntil([&] { return opened && !opened->isSearching(); }));
        if (opened && opened->openWindowBox()->isChecked()) {
            QTest::mouseClick(opened->openWindowBox(), Qt::LeftButton);
        }
        return opened;
    }

    /// The selection shortened by an instruction typed in the quick action bar and pasted in place; `asked` is the
    /// request's text.
    void shortenInPlace(qint64 window, const QString& selected, QString& asked)
    {
        const std::size_t before = server.requestsTo("POST", chatPath).size();
        const qsizetype pastes = keys->sent.count(QStringLiteral("paste"));
        QuickActionBarWindow* bar = openBarOverTheSelection(window, selected);
        ASSERT_NE(bar, nullptr);
        QTest::keyClicks(bar->field(), QStringLiteral("Make it shorter"));
        QTest::keyClick(bar->field(), Qt::Key_Return);
        ASSERT_TRUE(processEventsUntil([&] { return keys->sent.count(QStringLiteral("paste")) > pastes; }));
        const std::vector<test::RecordedRequest> all = server.requestsTo("POST", chatPath);
        ASSERT_GT(all.size(), before);
        asked = messagesOf(all.back()).join(u'\n');
    }

    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    std::shared_ptr<ScriptedAccessibility> desktop = std::make_shared<ScriptedAccessibility>();
    std::shared_ptr<ScriptedWindowSystem> windows = std::make_shared<ScriptedWindowSystem>();
    std::shared_ptr<RecordingSyntheticKeys> keys = std::make_shared<RecordingSyntheticKeys>();
    std::unique_ptr<Program> shell;
    QStringList pasted;
    QObject receiver;
};

/// Nothing of the selection's people and contacts in any request.
::testing::AssertionResult nothingInClear(const std::vector<test::RecordedRequest>& requests)
{
    for (const test::RecordedRequest& request : requests) {
        for (const char* value :
            { "Holloway", "Okafor", "7946", "mholloway@", "Priya", "Raman", "priya.raman@", "Margaret", "Daniel" }) {
            if (request.body.contains(value)) {
                return ::testing::AssertionFailure() << value << " left in clear: " << request.body.toStdString();
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// A command of the palette's table: its instruction and what follows the selection leave exactly as the
// table writes them, the selection between them redacted, and the answer pasted back names the people.
TEST_F(WritingCommandRedactionTest, APaletteCommandsInstructionLeavesAsWrittenAndTheAnswerPastedHasTheNames)
{
    struct Case
    {
        const char* name;
        QString typed;
        QString entry;
        QString title;
    };
    const QList<Case> cases {
        { "translation", QStringLiteral("to French"), QStringLiteral("to French"), QStringLiteral("to French") },
        { "rewrite", QStringLiteral("Brevane"), QStringLiteral("Brevane Mode"), QStringLiteral("Brevane mode") },
        { "translation to a language named like a place", QStringLiteral("to Swedish"), QStringLiteral("to Swedish"),
            QStringLiteral("to Swedish") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = server.requestsTo("POST", chatPath).size();
        const qsizetype pastes = keys->sent.count(QStringLiteral("paste"));
        ASSERT_NO_FATAL_FAILURE(runFromThePalette(c.typed, c.entry));
        ASSERT_TRUE(processEventsUntil([&] { return keys->sent.count(QStringLiteral("paste")) > pastes; }));
        const std::vector<test::RecordedRequest> all = server.requestsTo("POST", chatPath);
        const std::vector<test::RecordedRequest> sent(all.begin() + qsizetype(before), all.end());
        ASSERT_EQ(sent.size(), 1);
        EXPECT_TRUE(nothingInClear(sent));
        const QString message = messagesOf(sent.front()).last();
        const WritingAction& action = findAlgo(c.title);
        const QString instruction = action.prompt.section(u'{', 0, 0);
        EXPECT_TRUE(message.startsWith(instruction)) << message.toStdString();
        EXPECT_TRUE(message.endsWith(action.out)) << message.toStdString();
        ASSERT_FALSE(pasted.isEmpty());
        EXPECT_EQ(pasted.last().toStdString(), QString(QStringLiteral("Done: ") + selection).toStdString());
    }
}

// Every command of the table that writes over the selection, as the engine runs it: the request is the
// table's instruction and closing byte for byte, with the selection between them redacted.
TEST_F(WritingCommandRedactionTest, EveryWritingCommandsInstructionLeavesByteForByte)
{
    const QString redacted = QStringLiteral("PERSON_2 asked PERSON_1 to call PHONE_1 or write to EMAIL_1.");
    // These open a window or the chat rather than write over the selection.
    const QStringList elsewhere { QStringLiteral("Summarize"), QStringLiteral("Counter argument"),
        QStringLiteral("Explain code"), QStringLiteral("Create a presentation") };
    AIEngine& engine = delegate().environment().aiEntries->engine();
    int commands = 0;
    for (const WritingAction& action : menus()) {
        if ((action.prompt.isEmpty() && action.out.isEmpty()) || elsewhere.contains(action.title)) {
            continue;
        }
        SCOPED_TRACE(action.title.toStdString());
        ++commands;
        const std::size_t before = server.requestsTo("POST", chatPath).size();
        const qsizetype pastes = keys->sent.count(QStringLiteral("paste"));
        EXPECT_FALSE(
            async_test::waitForOutcome(engine.getCompletion(action.title, selection, WritingAction {})).failed());
        ASSERT_TRUE(processEventsUntil([&] { return keys->sent.count(QStringLiteral("paste")) > pastes; }));
        const std::vector<test::RecordedRequest> sent = server.requestsTo("POST", chatPath);
        ASSERT_EQ(sent.size(), before + 1);
        QString expected = checkMarkdownCommand(
            composeWritingPrompt(action, selection, std::nullopt, engine.services().language).prompt,
            engine.services().host->capturedTextType());
        expected.replace(selection, redacted);
        EXPECT_EQ(messagesOf(sent.back()).last().toStdString(), expected.toStdString());
    }
    EXPECT_GT(commands, 30);
}

// The user's own words around the selection, typed in the quick action bar or kept as a snippet, leave
// redacted with it, in one numbering, the program's frame around them as written; the answer pasted
// in place has the names.
TEST_F(WritingCommandRedactionTest, TheUsersOwnInstructionLeavesRedactedAndTheAnswerPastedInPlaceHasTheNames)
{
    struct Case
    {
        const char* name;
        /// Typed and confirmed with Return; empty: the row reading `row` is double-clicked.
        QString typed;
        QString row;
        /// What the request's last message holds, placeholders as numbered in it.
        QRegularExpression asked;
    };
    const QList<Case> cases {
        { "typed", QStringLiteral("Make it warmer for Priya Raman"), QString(),
            QRegularExpression(
                QStringLiteral("^Make it warmer for PERSON_\\d+\\n\\nInput:\\nPERSON_\\d+ asked "
                               "PERSON_\\d+ to call PHONE_\\d+ or write to EMAIL_\\d+\\.\\n\\nOutput:$")) },
        { "a snippet", QString(), QStringLiteral("Snippets > Thank Priya"),
            QRegularExpression(
                QStringLiteral("Thank PERSON_\\d+ \\(EMAIL_\\d+\\) for the introduction\\n(.|\\n)*"
                               "PERSON_\\d+ asked PERSON_\\d+ to call PHONE_\\d+ or write to EMAIL_\\d+\\.")) },
    };
    qint64 window = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = server.requestsTo("POST", chatPath).size();
        const qsizetype pastes = keys->sent.count(QStringLiteral("paste"));
        QuickActionBarWindow* bar = openBarOverTheSelection(++window);
        ASSERT_NE(bar, nullptr);
        if (!c.typed.isEmpty()) {
            QTest::keyClicks(bar->field(), c.typed);
            QTest::keyClick(bar->field(), Qt::Key_Return);
        } else {
            QListWidget* list = bar->results();
            const QList<QListWidgetItem*> rows = list->findItems(c.row, Qt::MatchExactly);
            ASSERT_EQ(rows.size(), 1);
            const QPoint centre = list->visualItemRect(rows.first()).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
        }
        ASSERT_TRUE(processEventsUntil([&] { return keys->sent.count(QStringLiteral("paste")) > pastes; }));
        const std::vector<test::RecordedRequest> all = server.requestsTo("POST", chatPath);
        const std::vector<test::RecordedRequest> sent(all.begin() + qsizetype(before), all.end());
        ASSERT_FALSE(sent.empty());
        EXPECT_TRUE(nothingInClear(sent));
        EXPECT_TRUE(messagesOf(sent.back()).last().contains(c.asked)) << messagesOf(sent.back()).last().toStdString();
        ASSERT_FALSE(pasted.isEmpty());
        EXPECT_TRUE(pasted.last().endsWith(QStringLiteral("Done: ") + selection)) << pasted.last().toStdString();
    }
}

// The user's snippet chosen in the palette over the selection: its request names nobody in clear, the
// preview shows the names, and what the copy button puts on the clipboard has them too.
TEST_F(WritingCommandRedactionTest, ASnippetRunInThePaletteShowsAndCopiesTheNames)
{
    ASSERT_NO_FATAL_FAILURE(runFromThePalette(QStringLiteral("Thank"), QStringLiteral("Thank Priya")));
    SuperCommandNewView* palette = shell->shell().palette().window();
    palette::SuperCommandVM* model = shell->shell().palette().model();
    const QString expected = QStringLiteral("Done: ") + selection;
    ASSERT_TRUE(processEventsUntil([&] {
        return model->commandRun().previewText.get() == expected && !model->commandRun().showLoader.get()
            && palette->copyButton()->isVisible();
    })) << model->commandRun().previewText.get().toStdString();
    EXPECT_TRUE(nothingInClear(server.requestsTo("POST", chatPath)));
    QTest::mouseClick(palette->copyButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !pasted.isEmpty(); }));
    EXPECT_EQ(pasted.last().toStdString(), expected.toStdString());
}

// A selection in each language that names people by a short form or a title before their full name, with a German
// genitive and capitalised ordinary words beside the names, rewritten by the user's own instruction: the request
// names no one in clear, gives each person one placeholder and keeps the ordinary words, and what is pasted back
// names the people again.
TEST_F(WritingCommandRedactionTest, ASelectionInEachLanguageSendsEachPersonAsOnePlaceholder)
{
    struct Case
    {
        const char* language;
        QString selected;
        QStringList names;
        QStringList kept;
        qsizetype people;
    };
    const QList<Case> cases {
        { "en",
            QStringLiteral("Please tighten Hannelores draft: Mrs. Whitaker wants the Bill of Materials for Region West "
                           "by Friday, and Rose Whitaker signs it."),
            { QStringLiteral("Hannelore"), QStringLiteral("Hannelores"), QStringLiteral("Rose"),
                QStringLiteral("Whitaker") },
            { QStringLiteral("the Bill of Materials for Region West") }, 2 },
        { "de",
            QStringLiteral(
                "Herr Brandt bittet um den Entwurf. Johannes Brandt prüft ihn aus dem Hause Schneider für die "
                "Region West."),
            { QStringLiteral("Johannes"), QStringLiteral("Brandt"), QStringLiteral("Schneider") },
            { QStringLiteral("bittet um den Entwurf"), QStringLiteral("aus dem Hause PERSON_"),
                QStringLiteral("für die Region West") },
            2 },
        { "fr",
            QStringLiteral("M. Dupont relit le budget de la région Nord ; Jean Dupont signera avec Madame Claire "
                           "Moreau."),
            { QStringLiteral("Jean"), QStringLiteral("Dupont"), QStringLiteral("Claire"), QStringLiteral("Moreau") },
            { QStringLiteral("le budget de la région Nord") }, 2 },
        { "es",
            QStringLiteral("La Sra. Gil revisa el presupuesto de la región Norte; Amparo Gil firma con el Sr. Javier "
                           "Ruiz."),
            { QStringLiteral("Amparo"), QStringLiteral("Gil"), QStringLiteral("Javier"), QStringLiteral("Ruiz") },
            { QStringLiteral("el presupuesto de la región Norte") }, 2 },
    };
    // The answer is the selection as the request wrote it.
    server.respond("POST", chatPath, [](const test::RecordedRequest& request) {
        static const QRegularExpression input(
            QStringLiteral("Input:\\n(.*)\\n\\nOutput:"), QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch found = input.match(messagesOf(request).join(u'\n'));
        return test::ScriptedResponse::chatAnswer(
            request, found.hasMatch() ? "Done: " + found.captured(1).toStdString() : std::string("Nothing"));
    });
    static const QRegularExpression placeholder(QStringLiteral("PERSON_\\d+"));
    static const QRegularExpression broken(QStringLiteral("[A-Z]+_\\d+_\\d|PERSON_\\d+ PERSON_\\d+"));
    qint64 window = 80;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        QString asked;
        ASSERT_NO_FATAL_FAILURE(shortenInPlace(++window, c.selected, asked));
        for (const QString& name : c.names) {
            EXPECT_FALSE(QRegularExpression(u"\\b"_qs + name + u"\\b"_qs).match(asked).hasMatch())
                << name.toStdString() << " left in " << asked.toStdString();
        }
        for (const QString& phrase : c.kept) {
            EXPECT_TRUE(asked.contains(phrase)) << phrase.toStdString() << " not in " << asked.toStdString();
        }
        EXPECT_FALSE(broken.match(asked).hasMatch()) << asked.toStdString();
        QSet<QString> people;
        for (const QRegularExpressionMatch& match : placeholder.globalMatch(asked)) {
            people.insert(match.captured());
        }
        EXPECT_EQ(people.size(), c.people) << asked.toStdString();
        ASSERT_FALSE(pasted.isEmpty());
        // The answer repeats the selection: what is pasted is the selection as the user wrote it.
        EXPECT_EQ(pasted.last().toStdString(), QString(QStringLiteral("Done: ") + c.selected).toStdString());
    }
}

// The issue's sentence of full names, surnames and given names, rewritten by the user's own instruction, the model
// answering its own way each time: what is pasted back names each person as the selection did in each place, and
// the full name only where the selection wrote it.
TEST_F(WritingCommandRedactionTest, WhatIsPastedBackNamesEachPersonAsTheSelectionDidThere)
{
    const QString typed = QStringLiteral("Anna Kowalczyk met Piotr Nowak on Monday; Kowalczyk sent Anna the draft, "
                                         "and Nowak's reply came from P. Nowak.");
    enum class Reply
    {
        echo,
        reordered,
        ownWords
    };
    struct Case
    {
        const char* name;
        Reply reply;
        QString pasted;
    };
    const QList<Case> cases {
        { "an echo", Reply::echo, typed },
        { "a reordered echo", Reply::reordered,
            QStringLiteral("Kowalczyk sent Anna the draft, and Nowak's reply came from P. Nowak; Anna Kowalczyk met "
                           "Piotr Nowak on Monday.") },
        { "each person once", Reply::ownWords, QStringLiteral("Thanks to Anna Kowalczyk and Piotr Nowak.") },
    };
    auto reply = std::make_shared<std::atomic<Reply>>(Reply::echo);
    server.respond("POST", chatPath, [reply](const test::RecordedRequest& request) {
        static const QRegularExpression input(
            QStringLiteral("Input:\\n(.*)\\n\\nOutput:"), QRegularExpression::DotMatchesEverythingOption);
        const QString sent = input.match(messagesOf(request).join(u'\n')).captured(1);
        QString answer = sent;
        if (reply->load() == Reply::reordered) {
            const qsizetype split = sent.indexOf(QStringLiteral("; "));
            answer = sent.mid(split + 2).chopped(1) + QStringLiteral("; ") + sent.left(split) + u'.';
        } else if (reply->load() == Reply::ownWords) {
            static const QRegularExpression placeholder(QStringLiteral("PERSON_\\d+"));
            QStringList people;
            for (const QRegularExpressionMatch& match : placeholder.globalMatch(sent)) {
                if (!people.contains(match.captured())) {
                    people << match.captured();
                }
            }
            answer = QStringLiteral("Thanks to ") + people.join(QStringLiteral(" and ")) + u'.';
        }
        return test::ScriptedResponse::chatAnswer(request, answer.toStdString());
    });
    qint64 window = 120;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reply->store(c.reply);
        QString asked;
        ASSERT_NO_FATAL_FAILURE(shortenInPlace(++window, typed, asked));
        for (const char* word : { "Anna", "Kowalczyk", "Piotr", "Nowak" }) {
            EXPECT_FALSE(asked.contains(QLatin1String(word))) << word << " left in " << asked.toStdString();
        }
        ASSERT_FALSE(pasted.isEmpty());
        EXPECT_EQ(pasted.last().toStdString(), c.pasted.toStdString());
    }
}

/// The conversations of the written table that go through the program: as people write them, with slips, lower case,
/// lone surnames, names that are words and forms of one person met apart.
QList<test::TableConversation> writtenThroughTheProgram()
{
    QList<test::TableConversation> rows
        = test::readConversationTable(QStringLiteral(CORVANE_TEST_DATA_DIR "/redaction/conversations.txt"));
    rows.removeIf([](const test::TableConversation& c) { return !c.throughTheProgram; });
    return rows;
}

// Each conversation of the written table, its turns selected in another application as one draft, a line each: Fix
// Grammar chosen in the palette, and an instruction typed in the quick action bar, each send the draft with no name
// in clear, one placeholder per person (its forms met apart joined, as the whole draft is one request) and the
// ordinary words as written.
TEST_F(WritingCommandRedactionTest, EachWrittenConversationSelectedAsADraftLeavesWithOnePlaceholderPerPerson)
{
    const QList<test::TableConversation> rows = writtenThroughTheProgram();
    ASSERT_GE(rows.size(), 8);
    qint64 window = 700;
    for (test::TableConversation c : rows) {
        SCOPED_TRACE(c.name);
        c.joinedFrom = 1;
        const QString draft = c.turns.join(u'\n');
        const std::size_t before = server.requestsTo("POST", chatPath).size();
        const qsizetype pastes = keys->sent.count(QStringLiteral("paste"));
        ASSERT_NO_FATAL_FAILURE(runFromThePalette(QStringLiteral("Fix Gram"), QStringLiteral("Fix Grammar"), draft));
        ASSERT_TRUE(processEventsUntil([&] { return keys->sent.count(QStringLiteral("paste")) > pastes; }));
        const std::vector<test::RecordedRequest> all = server.requestsTo("POST", chatPath);
        QStringList grammar;
        for (auto it = all.begin() + qsizetype(before); it != all.end(); ++it) {
            grammar << messagesOf(*it).join(u'\n');
        }
        ASSERT_EQ(grammar.size(), 1);
        EXPECT_TRUE(grammar.front().contains(u"Fix grammar mistakes & typos"_qs)) << grammar.front().toStdString();
        test::expectSentAsTheTableSays(c, { grammar });

        QString asked;
        ASSERT_NO_FATAL_FAILURE(shortenInPlace(++window, draft, asked));
        test::expectSentAsTheTableSays(c, { { asked } });
    }
}

} // namespace corvane::ui::writing_command_redaction_test
