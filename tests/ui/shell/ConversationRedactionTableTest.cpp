// Conversations in English, German, French and Spanish, in the program as main() composes it with redaction on:
// the questions name people by short forms and titles first, the brain's passages retrieved for them name the people
// in full, later turns use possessives, placeholder-shaped words and capitalised ordinary words beside the names, and
// the last turn goes to the agent. Every request read back at the scripted server names no one in clear, gives each
// person one placeholder, breaks no token and hides no ordinary word; the brain's chat in the main window shows the
// names.
#include "app/AppDelegate.h"
#include "program/Program.h"

#include "MainWindowSteps.h"
#include "testing/PlaceholderEchoChat.h"

#include "testing/ConversationTable.h"

#include "brain/BrainViewModel.h"
#include "detector/NameFormReadings.h"
#include "platform/SpeechTranscription.h"
#include "platform/desktop/TextRecognition.h"
#include "testing/LaunchOverHome.h"
#include "testing/ViewChecks.h"
#include "ui/chat/composer/ComposerToolbar.h"
#include "ui/chat/render/MessageListView.h"
#include "ui/chat/screen/ChatGPTContentView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QSet>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <thread>

namespace corvane::conversation_redaction_table_test {

using namespace Qt::StringLiterals;

struct Person
{
    QString name;
    /// The words of the name, none of which may leave.
    QStringList words;
};

struct Conversation
{
    const char* language;
    /// The brain's one note, which names the people in full.
    QString note;
    QList<Person> people;
    /// The questions in order; the last goes to the agent.
    QStringList questions;
    /// Ordinary words beside the names that must leave as written.
    QStringList kept;
};

const QList<Conversation> conversations {
    { "en",
        u"Budget notes: Hope Delaney and Bill Okafor handle the budget for Region West. Rose Whitaker signs the Bill "
        "of Materials.\n"_s,
        { { u"Rose Whitaker"_s, { u"Rose"_s, u"Whitaker"_s } }, { u"Hope Delaney"_s, { u"Hope"_s, u"Delaney"_s } },
            { u"Bill Okafor"_s, { u"Bill"_s, u"Okafor"_s } } },
        { u"Did Mrs. Whitaker sign the Bill of Materials for Region West?"_s,
            u"What did Hope Delaney and Bill Okafor decide? Bill Okafor's notes matter."_s,
            u"Thanks. Should Rose ask Bill again about the budget?"_s },
        { u"the Bill of Materials for Region West"_s, u"signs the Bill of Materials."_s } },
    { "de",
        u"Protokoll: Team Vertrieb, Region West, Budget offen. Herr Johannes Brandt prüft den Entwurf aus dem Hause "
        "Schneider.\n"_s,
        { { u"Johannes Brandt"_s, { u"Johannes"_s, u"Brandt"_s } }, { u"Schneider"_s, { u"Schneider"_s } } },
        { u"Was hat Herr Brandt zum Budget der Region West gesagt?"_s,
            u"Und was steht in Johannes Brandts Entwurf? Gilt das auch im Hause?"_s,
            u"Danke. Soll Herr Johannes Brandt den Entwurf der Region Ost prüfen?"_s },
        { u"zum Budget der Region West gesagt"_s, u"Gilt das auch im Hause?"_s, u"den Entwurf der Region Ost"_s } },
    { "fr", u"Compte rendu : Madame Claire Moreau et M. Jean Dupont pilotent la région Nord.\n"_s,
        { { u"Claire Moreau"_s, { u"Claire"_s, u"Moreau"_s } }, { u"Jean Dupont"_s, { u"Jean"_s, u"Dupont"_s } } },
        { u"Que pense Madame Moreau du budget de la région Nord ?"_s,
            u"Selon le tableau PERSON_9, M. Dupont a-t-il validé le budget ?"_s,
            u"Merci. Jean Dupont et Claire Moreau sont-ils d'accord ?"_s },
        { u"du budget de la région Nord"_s, u"Selon le tableau PERSON_9, M. "_s } },
    { "es", u"Acta: la Sra. Amparo Gil y el Sr. Javier Ruiz dirigen la región Norte.\n"_s,
        { { u"Amparo Gil"_s, { u"Amparo"_s, u"Gil"_s } }, { u"Javier Ruiz"_s, { u"Javier"_s, u"Ruiz"_s } } },
        { u"¿Qué opina la Sra. Gil del presupuesto de la región Norte?"_s,
            u"¿Y el Sr. Ruiz? Según Amparo, Javier Ruiz firmó el acta."_s,
            u"Gracias. ¿Lo confirman Amparo Gil y Javier Ruiz?"_s },
        { u"del presupuesto de la región Norte"_s } },
};

/// The program as main() composes it over a home of its own, answering from a scripted server, its main window open.
class ProgramOverAScriptedServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        ASSERT_NE(application, nullptr);
        test::answerChatsWithTheirPlaceholders(server);
        std::optional<AppEnvironment> environment
            = test::openAIEnvironmentOverHome(home, server, test::redactingWithOpenAI, doubles.services);
        ASSERT_TRUE(environment);
        shell = std::make_unique<Program>(*application, std::move(*environment));
        QSignalSpy jobs(&shell->delegate(), &AppDelegate::launchJobsFinished);
        ASSERT_NO_FATAL_FAILURE(ui::main_window_steps::openMainWindow(*shell, main));
        ASSERT_TRUE(async_test::processEventsUntil([&] { return jobs.count() > 0; }));
        ASSERT_NO_FATAL_FAILURE(test::waitForTheOpenAIChat(shell->delegate()));
    }

    void TearDown() override
    {
        shell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    /// The reply each turn of the chat the main window shows paints, once `turns` turns show and none is streaming.
    QStringList paintedReplies(qsizetype turns) const
    {
        const QStringList replies = ui::main_window_steps::paintedReplies(main, shell->delegate().chatSession(), turns);
        EXPECT_FALSE(replies.isEmpty()) << "the chat does not show " << turns << " answered turns";
        return replies;
    }

    /// The bodies of the chat requests from `from` on, their escapes read.
    QStringList sentSince(size_t from) const
    {
        QStringList bodies;
        const std::vector<test::RecordedRequest> all = server.requests();
        for (auto it = all.begin() + qsizetype(from); it != all.end(); ++it) {
            if (!it->path.startsWith(u"/v1/"_s)) {
                continue;
            }
            const nlohmann::json json = nlohmann::json::parse(it->body.toStdString(), nullptr, false);
            bodies << (json.is_discarded()
                    ? QString::fromUtf8(it->body)
                    : QString::fromStdString(json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));
        }
        return bodies;
    }

    QTemporaryDir home;
    test::ScriptedServer server;
    /// The desktop's doubles; a fixture scripts its recognisers before the program is composed.
    TestPlatformServices doubles = makeTestPlatformServices();
    std::unique_ptr<Program> shell;
    ui::LumenoMainView* main = nullptr;
};

class ConversationRedactionTable : public ProgramOverAScriptedServer, public ::testing::WithParamInterface<Conversation>
{
};

// Each conversation in a program of its own, a brain chat's turns and then the agent's: what every request sends, and
// what the answers show.
TEST_P(ConversationRedactionTable, EveryRequestHidesEachPersonAsOnePlaceholderAndKeepsTheWordsBesideThem)
{
    static const QRegularExpression broken(u"[A-Z]+_\\d+_\\d|PERSON_\\d+ PERSON_\\d+"_s);
    const Conversation& c = GetParam();
    {
        AppDelegate& delegate = shell->delegate();
        BrainItemNew brain;
        ASSERT_NO_FATAL_FAILURE(
            test::fullTextBrainForTheChat(delegate, home, u"Team"_s, { { u"notes.md"_s, c.note } }, brain));
        ASSERT_NO_FATAL_FAILURE(ui::main_window_steps::clickOnlyBrainRow(main));
        const size_t from = server.requests().size();
        const qsizetype rowsBefore = delegate.chatSession().messages().size();
        for (qsizetype i = 0; i < c.questions.size(); ++i) {
            ASSERT_NO_FATAL_FAILURE(test::askInTheChat(delegate, c.questions[i], i + 1 == c.questions.size()));
        }

        const QStringList sent = sentSince(from);
        ASSERT_FALSE(sent.isEmpty());
        QSet<QString> placeholders;
        for (const QString& body : sent) {
            // The ordinary words kept beside the names are the words, not the names.
            QString prose = body;
            for (const QString& phrase : c.kept) {
                prose.remove(phrase);
            }
            for (const Person& person : c.people) {
                for (const QString& word : person.words) {
                    const QRegularExpressionMatch left = QRegularExpression(u"\\b"_s + word + u"\\b"_s).match(prose);
                    EXPECT_FALSE(left.hasMatch()) << person.name.toStdString() << " left as " << word.toStdString()
                                                  << " in …" << prose.mid(left.capturedStart() - 80, 160).toStdString();
                }
            }
            const QRegularExpressionMatch token = broken.match(body);
            EXPECT_FALSE(token.hasMatch()) << body.mid(token.capturedStart() - 80, 160).toStdString();
            for (const QString& placeholder : test::personPlaceholdersOf(body)) {
                if (placeholder != u"PERSON_9"_s) {
                    placeholders.insert(placeholder);
                }
            }
        }
        EXPECT_EQ(placeholders.size(), c.people.size())
            << QStringList(placeholders.cbegin(), placeholders.cend()).join(u", "_s).toStdString();
        for (const QString& phrase : c.kept) {
            EXPECT_TRUE(std::any_of(sent.cbegin(), sent.cend(), [&](const QString& b) { return b.contains(phrase); }))
                << phrase.toStdString() << " never left as written";
        }

        // The questions are kept as typed; the answers the window paints have the names in full.
        const QList<chat::MessageRow> rows = delegate.chatSession().messages().mid(rowsBefore);
        ASSERT_EQ(rows.size(), c.questions.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].typedQuestion(), c.questions[i]);
        }
        const QStringList painted = paintedReplies(c.questions.size());
        ASSERT_EQ(painted.size(), c.questions.size());
        QString answers;
        for (const QString& reply : painted) {
            EXPECT_FALSE(reply.isEmpty());
            EXPECT_FALSE(QString(reply).remove(u"PERSON_9"_s).contains(u"PERSON_"_s)) << reply.toStdString();
            answers += reply;
        }
        for (const Person& person : c.people) {
            EXPECT_TRUE(answers.contains(person.name)) << person.name.toStdString() << " in " << answers.toStdString();
        }
        // Kept for a reader to hold against the chat's layout.
        const QString picture
            = test::view_checks::artifactPath(u"brain-chat-names-"_s + QString::fromLatin1(c.language) + u".png"_s);
        EXPECT_TRUE(main->window()->grab().toImage().save(picture)) << picture.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(FourLanguages, ConversationRedactionTable, ::testing::ValuesIn(conversations),
    [](const ::testing::TestParamInfo<Conversation>& info) { return std::string(info.param.language); });

/// The program, with the files the user drops written on the desktop of its home.
class ProgramTheUserDropsFilesOn : public ProgramOverAScriptedServer
{
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = home.filePath(u"Desktop/"_s + name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
};

class FilesDroppedOnTheGeneralChat : public ProgramTheUserDropsFilesOn, public ::testing::WithParamInterface<bool>
{
};

// The question names by her surname alone someone only a dropped file names in full, and a second dropped file cannot
// be read. Answered directly or by the agent, no request of the turn (the sorter's, the classifier's, the agent's, the
// answer's) names her in clear, the file that cannot be read is left out, and the answer comes.
TEST_P(FilesDroppedOnTheGeneralChat, NoRequestOfTheTurnNamesThePeopleTheFilesNameInFull)
{
    const bool agentic = GetParam();
    const QString roster
        = write(u"contract-notes.md"_s, "Contract notes: Dana Whitcombe signed the supplier contract.\n");
    const QString broken = write(u"minutes.docx"_s, "PK\x03\x04 half a document, cut off");
    const size_t from = server.requests().size();
    ASSERT_NO_FATAL_FAILURE(
        test::askInTheChat(shell->delegate(), u"who else signed with Whitcombe?"_s, agentic, { broken, roster }));
    const QStringList sent = sentSince(from);
    ASSERT_GE(sent.size(), 2);
    for (const QString& body : sent) {
        EXPECT_FALSE(body.contains(u"Whitcombe"_s) || body.contains(u"Dana"_s)) << body.toStdString();
        EXPECT_FALSE(body.contains(u"half a document"_s)) << body.toStdString();
    }
    // The direct answer reads the file with the question; the agent opens it with its tools when it needs it.
    EXPECT_EQ(std::any_of(sent.cbegin(), sent.cend(),
                  [](const QString& body) { return body.contains(u"PERSON_1 signed the supplier contract"_s); }),
        !agentic);
    const chat::MessageRow& answered = shell->delegate().chatSession().messages().last();
    EXPECT_EQ(answered.isAgenticMode, agentic);
    EXPECT_TRUE(answered.responseText.contains(u"Noted: "_s)) << answered.responseText.toStdString();
}

INSTANTIATE_TEST_SUITE_P(DirectAndAgent, FilesDroppedOnTheGeneralChat, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& info) { return std::string(info.param ? "agent" : "direct"); });

/// Files whose text only a recogniser gives: a recording, a picture, and a PDF whose page is a picture.
enum class Recognised
{
    recording,
    picture,
    scan,
};

struct HeardFile
{
    const char* name;
    Recognised file;
    bool agentic;
};

/// A recording, a picture and a scanned page whose recognised text alone names the person asked about in full, heard
/// by scripted recognisers that count their runs.
class RecognisedFilesDroppedOnTheGeneralChat : public ProgramTheUserDropsFilesOn,
                                               public ::testing::WithParamInterface<HeardFile>
{
protected:
    RecognisedFilesDroppedOnTheGeneralChat()
    {
        doubles.services.speech = transcriber;
        doubles.services.textRecognizer = recognizer;
    }

    /// The file of the case, written where the user drops it from.
    QString dropped()
    {
        switch (GetParam().file) {
        case Recognised::recording:
            return write(u"standup.wav"_s, QByteArray(64, '\0'));
        case Recognised::scan: {
            // One page that is a picture and holds no text of its own.
            QFile scan(QStringLiteral(CORVANE_TEST_DATA_DIR "/../ingest/fixtures/scanned.pdf"));
            EXPECT_TRUE(scan.open(QIODevice::ReadOnly));
            return write(u"contract-scan.pdf"_s, scan.readAll());
        }
        case Recognised::picture:
            break;
        }
        QImage page(120, 40, QImage::Format_RGB32);
        page.fill(Qt::white);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        page.save(&buffer, "PNG");
        return write(u"contract.png"_s, png);
    }

    int recognitions() const { return transcriber->calls() + recognizer->calls(); }

    std::shared_ptr<ScriptedSpeechTranscriber> transcriber
        = std::make_shared<ScriptedSpeechTranscriber>([](const QString&) {
              return Transcript { u"Standup: Dana Whitcombe signed the supplier contract."_s, {} };
          });
    std::shared_ptr<ScriptedRecognizer> recognizer = std::make_shared<ScriptedRecognizer>([](const QImage&) {
        RecognizedText text;
        text.lines = { u"Contract notes:"_s, u"Dana Whitcombe signed the supplier contract."_s };
        return text;
    });
};

// The question names by her surname alone someone only a dropped recording's transcript, a picture's text or a scanned
// page's text names in full. Answered directly or by the agent, no request of the turn (the sorter's, the classifier's,
// the agent's, the answer's) names her in clear, the recogniser runs once for the turn, and the direct answer carries
// what it heard.
TEST_P(RecognisedFilesDroppedOnTheGeneralChat, NoRequestOfTheTurnNamesThePeopleOnlyTheirTextNamesInFull)
{
    const HeardFile& heard = GetParam();
    const QString path = dropped();
    const size_t from = server.requests().size();
    ASSERT_NO_FATAL_FAILURE(
        test::askInTheChat(shell->delegate(), u"who else signed with Whitcombe?"_s, heard.agentic, { path }));
    const QStringList sent = sentSince(from);
    ASSERT_GE(sent.size(), 2);
    for (const QString& body : sent) {
        EXPECT_FALSE(body.contains(u"Whitcombe"_s) || body.contains(u"Dana"_s)) << body.toStdString();
    }
    EXPECT_EQ(std::any_of(sent.cbegin(), sent.cend(),
                  [](const QString& body) { return body.contains(u"PERSON_1 signed the supplier contract"_s); }),
        !heard.agentic);
    EXPECT_EQ(recognitions(), 1) << "the file was recognised before the first request and again for the answer";
    const chat::MessageRow& answered = shell->delegate().chatSession().messages().last();
    EXPECT_EQ(answered.isAgenticMode, heard.agentic);
    EXPECT_TRUE(answered.responseText.contains(u"Noted: "_s)) << answered.responseText.toStdString();
}

INSTANTIATE_TEST_SUITE_P(RecordingAndPicture, RecognisedFilesDroppedOnTheGeneralChat,
    ::testing::Values(HeardFile { "recording_direct", Recognised::recording, false },
        HeardFile { "recording_agent", Recognised::recording, true },
        HeardFile { "picture_direct", Recognised::picture, false },
        HeardFile { "picture_agent", Recognised::picture, true },
        HeardFile { "scanned_pdf_direct", Recognised::scan, false },
        HeardFile { "scanned_pdf_agent", Recognised::scan, true }),
    [](const ::testing::TestParamInfo<HeardFile>& info) { return std::string(info.param.name); });

/// A recording the transcriber hears only once the test lets it, in the program as main() composes it.
class ARecordingHeardSlowly : public ProgramTheUserDropsFilesOn
{
protected:
    ARecordingHeardSlowly() { doubles.services.speech = transcriber; }

    /// What the chat's one row and its composer show while the recording is heard.
    struct Shown
    {
        QStringList words;
        QString reply;
        bool stopShown = false;
        bool operator==(const Shown&) const = default;
    };

    /// Sends `question` with a recording of its own on a new general chat and reads the screen while the transcriber
    /// hears it; `requestsWhileHeard` is how many requests of the turn had left by then.
    Shown askAndLookWhileHeard(const QString& question, const QString& recording, size_t& requestsWhileHeard)
    {
        Shown shown;
        ui::main_window_steps::openNewGeneralChat(main);
        chat::ViewModel& session = shell->delegate().chatSession();
        EXPECT_TRUE(async_test::processEventsUntil([&] { return session.messages().isEmpty(); }));
        const QString path = write(recording, QByteArray(64, '\0'));
        const size_t from = server.requests().size();
        held = true;
        const int before = hearings.load();
        auto sending = session.send({ .text = question, .filesDropped = { path } });
        EXPECT_TRUE(async_test::processEventsUntil([&] { return hearings.load() > before; })) << "never heard";
        test::view_checks::letTheLoopRun(400);
        const QStringList sent = sentSince(from);
        requestsWhileHeard = size_t(std::count_if(
            sent.cbegin(), sent.cend(), [](const QString& body) { return body.contains(u"\"messages\""_s); }));
        auto* content = ui::main_window_steps::visibleIn<ui::ChatGPTContentView>(main->window());
        auto* list = content ? ui::main_window_steps::visibleIn<ui::MessageListView>(content) : nullptr;
        EXPECT_TRUE(list && list->rows().size() == 1) << "the turn's row is not shown";
        if (list && !list->rows().isEmpty()) {
            shown.words = test::view_checks::shownWords(list->rows().last());
            shown.reply = ui::main_window_steps::paintedReply(list->rows().last());
        }
        auto* composer = ui::main_window_steps::visibleIn<ui::ComposerToolbar>(main->window());
        EXPECT_NE(composer, nullptr);
        shown.stopShown = composer && composer->stopButton()->isVisible();
        const QString picture = test::view_checks::artifactPath(u"recording-heard-"_s + recording + u".png"_s);
        EXPECT_TRUE(main->window()->grab().toImage().save(picture)) << picture.toStdString();
        held = false;
        QCoro::waitFor(std::move(sending));
        EXPECT_TRUE(async_test::processEventsUntil([&] {
            return !session.messages().isEmpty() && !session.hasActiveStreaming()
                && !session.messages().last().isInteractingWithChatGPT;
        }));
        return shown;
    }

    std::atomic<bool> held = false;
    std::atomic<int> hearings = 0;
    std::shared_ptr<ScriptedSpeechTranscriber> transcriber
        = std::make_shared<ScriptedSpeechTranscriber>([this](const QString& path) {
              ++hearings;
              for (int waited = 0; held && waited < 3000; ++waited) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              }
              if (path.endsWith(u"unheard.wav"_s)) {
                  return Transcript { {}, u"The recording's sound could not be decoded."_s };
              }
              return Transcript { u"Standup: Dana Whitcombe signed the supplier contract."_s, {} };
          });
};

// With the requests redacted the recording is heard before the turn's first request leaves, so the people it names
// are known; meanwhile the chat shows what it shows while an unredacted answer hears it, and the turn then goes on.
TEST_F(ARecordingHeardSlowly, IsHeardBeforeTheTurnsFirstRequestAndTheChatShowsWhatItShowsWhileTheAnswerHearsIt)
{
    size_t leftWhileHeard = 0;
    const Shown early = askAndLookWhileHeard(u"who else signed with Whitcombe?"_s, u"standup.wav"_s, leftWhileHeard);
    EXPECT_EQ(leftWhileHeard, 0U) << "a request of the turn left before the recording was heard";
    EXPECT_TRUE(shell->delegate().chatSession().messages().last().responseText.contains(u"Noted: "_s));

    shell->delegate().environment().redactionSettings->setEnabled(false);
    const Shown atTheAnswer
        = askAndLookWhileHeard(u"who else signed with Whitcombe?"_s, u"retro.wav"_s, leftWhileHeard);
    EXPECT_GE(leftWhileHeard, 1U) << "unredacted, the helpers' requests go before the answer hears the recording";
    EXPECT_EQ(early.words, atTheAnswer.words);
    EXPECT_EQ(early.reply.toStdString(), atTheAnswer.reply.toStdString());
    EXPECT_EQ(early.stopShown, atTheAnswer.stopShown);
    EXPECT_EQ(transcriber->calls(), 2);
}

// A recording that cannot be heard is left out of the message, heard early or at the answer alike: no error shows, the
// answer comes, and it is tried once.
TEST_F(ARecordingHeardSlowly, ThatCannotBeHeardIsLeftOutAndTheTurnGoesOnAsAtTheAnswer)
{
    QStringList shown;
    for (const bool redacted : { true, false }) {
        SCOPED_TRACE(redacted ? "redacted" : "not redacted");
        shell->delegate().environment().redactionSettings->setEnabled(redacted);
        ASSERT_NO_FATAL_FAILURE(ui::main_window_steps::openNewGeneralChat(main));
        const QString path = write(redacted ? u"standup-unheard.wav"_s : u"retro-unheard.wav"_s, QByteArray(64, '\0'));
        const int before = transcriber->calls();
        const size_t from = server.requests().size();
        ASSERT_NO_FATAL_FAILURE(
            test::askInTheChat(shell->delegate(), u"what does the recording say?"_s, false, { path }));
        EXPECT_EQ(transcriber->calls() - before, 1);
        for (const QString& body : sentSince(from)) {
            EXPECT_FALSE(body.contains(u"could not be decoded"_s)) << body.toStdString();
        }
        const QStringList painted = paintedReplies(1);
        ASSERT_EQ(painted.size(), 1);
        EXPECT_TRUE(painted.first().startsWith(u"Noted: "_s)) << painted.first().toStdString();
        shown << painted.first();
    }
    EXPECT_EQ(shown.value(0).toStdString(), shown.value(1).toStdString());
}

/// The conversations of the written table that go through the program too: as people write them, with slips, lower
/// case, lone surnames and names that are words.
QList<test::TableConversation> throughTheProgram()
{
    QList<test::TableConversation> rows
        = test::readConversationTable(QStringLiteral(CORVANE_TEST_DATA_DIR "/redaction/conversations.txt"));
    rows.removeIf([](const test::TableConversation& c) {
        return !c.throughTheProgram && c.brainNote.isEmpty() && c.droppedFile.isEmpty();
    });
    return rows;
}

class WrittenConversationTable : public ProgramOverAScriptedServer,
                                 public ::testing::WithParamInterface<test::TableConversation>
{
protected:
    void SetUp() override
    {
        ProgramOverAScriptedServer::SetUp();
        test::answerChatsWith(server, [this](const test::RecordedRequest& request) {
            return test::answerTo(reply.load(), test::userMessagesOf(request));
        });
    }

    /// Opens a brain's chat, as the user does, over the conversation's note, else over one that names nobody.
    void openTheBrainsChat(const QString& note = {})
    {
        BrainItemNew brain;
        ASSERT_NO_FATAL_FAILURE(test::fullTextBrainForTheChat(shell->delegate(), home, u"Team"_s,
            { { u"notes.md"_s, note.isEmpty() ? u"Notes: the review of the figures is on Friday.\n"_s : note } },
            brain));
        ASSERT_NO_FATAL_FAILURE(ui::main_window_steps::clickOnlyBrainRow(main));
    }

    /// The files the user drops on turn `turn` (from 0) of `c`: the conversation's file, with the first turn.
    QStringList droppedOn(const test::TableConversation& c, qsizetype turn)
    {
        if (turn != 0 || c.droppedFile.isEmpty()) {
            return {};
        }
        const QString path = home.filePath(u"Desktop/notes-from-the-meeting.md"_s);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.droppedFile.toUtf8());
        return { path };
    }

    std::atomic<test::Reply> reply { test::Reply::ownWords };
};

/// Whether `form` is a name the user wrote in one of `turns` for one of `people`: written there as it stands, each of
/// its words (a title aside) one of that person's, a possessive's end aside.
bool writtenForOneOf(const QString& form, const QStringList& turns, const QStringList& people)
{
    const QRegularExpression asWritten(u"(?<!\\w)"_s + QRegularExpression::escape(form) + u"(?!\\w)"_s,
        QRegularExpression::UseUnicodePropertiesOption);
    if (form.isEmpty() || std::none_of(turns.cbegin(), turns.cend(), [&](const QString& t) {
            return asWritten.match(t).hasMatch();
        })) {
        return false;
    }
    static const QRegularExpression word(u"[\\w'’]+"_s, QRegularExpression::UseUnicodePropertiesOption);
    return std::any_of(people.cbegin(), people.cend(), [&](const QString& person) {
        const QStringList names = person.split(u' ', Qt::SkipEmptyParts);
        qsizetype named = 0;
        for (const QRegularExpressionMatch& m : word.globalMatch(form)) {
            const QString w = m.captured();
            if (std::any_of(names.cbegin(), names.cend(),
                    [&](const QString& n) { return w.startsWith(n, Qt::CaseInsensitive); })) {
                ++named;
            } else if (!detector::NameFormReadings::isTitle(w)) {
                return false;
            }
        }
        return named > 0;
    });
}

// Each conversation in a program of its own, asked turn by turn in a brain's chat and its last turn by the agent:
// every request the scripted server reads holds no name in clear, one placeholder per person over all the turns it
// carries again, and the ordinary words.
TEST_P(WrittenConversationTable, EveryRequestHoldsNoNameInClearAndOnePlaceholderPerPerson)
{
    const test::TableConversation& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(openTheBrainsChat(c.brainNote));
    AppDelegate& delegate = shell->delegate();
    QList<QStringList> requests;
    for (qsizetype i = 0; i < c.turns.size(); ++i) {
        const size_t from = server.requests().size();
        ASSERT_NO_FATAL_FAILURE(test::askInTheChat(delegate, c.turns[i], i + 1 == c.turns.size(), droppedOn(c, i)));
        requests << sentSince(from);
        ASSERT_FALSE(requests.back().isEmpty()) << "turn " << i + 1;
    }
    test::expectSentAsTheTableSays(c, requests);
}

// Each turn asked in a brain's chat and answered three ways, the last turn by the agent: the bubble of an echo of the
// sent text, and of its sentences the other way round, shows the user's own words; a reply naming each person once
// shows for each a form the user wrote for them.
TEST_P(WrittenConversationTable, EachBubbleShowsThePeopleAsTheUserWroteThem)
{
    const test::TableConversation& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(openTheBrainsChat(c.brainNote));
    AppDelegate& delegate = shell->delegate();
    for (qsizetype i = 0; i < c.turns.size(); ++i) {
        const QString& turn = c.turns[i];
        const QStringList dropped = droppedOn(c, i);
        // The file's text goes with the question, and an echo gives it back too; the bubble paints its paragraphs
        // one line apart.
        const QString asked = dropped.isEmpty()
            ? turn
            : turn + u"\nFile: "_s + QFileInfo(dropped.first()).fileName() + u'\n' + c.droppedFile.trimmed();
        for (const test::Reply answer : { test::Reply::echo, test::Reply::sentencesReversed, test::Reply::ownWords }) {
            SCOPED_TRACE(c.name + ", turn " + std::to_string(i + 1) + ", reply " + std::to_string(int(answer)));
            reply = answer;
            ASSERT_NO_FATAL_FAILURE(test::askInTheChat(delegate, turn, i + 1 == c.turns.size(), dropped));
            const QStringList painted = paintedReplies(delegate.chatSession().messages().size());
            ASSERT_FALSE(painted.isEmpty());
            const QString& shown = painted.last();
            if (answer == test::Reply::echo) {
                EXPECT_EQ(shown.toStdString(), asked.toStdString());
            } else if (answer == test::Reply::sentencesReversed) {
                EXPECT_EQ(shown.toStdString(), test::sentencesReversed(asked).toStdString());
            } else {
                ASSERT_TRUE(shown.startsWith(u"Noted: "_s) && shown.endsWith(u'.')) << shown.toStdString();
                if (i + 1 == c.turns.size() && !c.lastAnswer.isEmpty()) {
                    EXPECT_EQ(shown.toStdString(), c.lastAnswer.toStdString());
                }
                for (const QString& form : shown.mid(7).chopped(1).split(u" and "_s, Qt::SkipEmptyParts)) {
                    // A person the brain's note or the dropped file names in full may come back as written there.
                    EXPECT_TRUE(writtenForOneOf(form, c.turns.mid(0, i + 1) << c.brainNote << c.droppedFile, c.people))
                        << "\"" << form.toStdString() << "\" in " << shown.toStdString();
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AsPeopleWrite, WrittenConversationTable, ::testing::ValuesIn(throughTheProgram()),
    [](const ::testing::TestParamInfo<test::TableConversation>& info) { return test::tableTestName(info.param); });

} // namespace corvane::conversation_redaction_table_test
