// What leaves of a conversation about a brain naming two people, in the program as main() composes
// it: with redaction switched off in the settings in the middle of it and on again, each request
// follows the setting as it is at its send, the history included; continued after the program was
// quit and started again, it sends nobody in clear. Every answer shown names the right person.
#include "chat/ChatThreadOps.h"
#include "chat/ChatThreads.h"
#include "redaction/RedactionSettings.h"
#include "testing/LaunchOverHome.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <nlohmann/json.hpp>

namespace corvane::redaction_switch_test {

using async_test::processEventsUntil;

/// One of the two people of the notes: what the notes say they did, and how the answer names them.
struct Person
{
    QString name;
    QString deed;
};

const Person margaret { QStringLiteral("Margaret Holloway"), QStringLiteral("planted the quince hedge") };
const Person desmond { QStringLiteral("Desmond Achterberg"), QStringLiteral("mended the pond pump") };

/// The answer names whoever the request's last question asks about, as the request wrote
/// them (a placeholder or a name); the helper steps get plain verdicts.
void serve(test::ScriptedServer& server)
{
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        const bool streamed = body.is_object() && body.value("stream", false);
        if (!streamed) {
            return test::plainHelperStepVerdict(request);
        }
        // The new question ends the request; its content may be a string or blocks.
        const QString question = QString::fromStdString(body["messages"].back().dump());
        const qsizetype tail = question.lastIndexOf(u"who ", -1, Qt::CaseInsensitive);
        const Person& asked = question.mid(tail).contains(u"pond") ? desmond : margaret;
        // Who did it, as the history and passages of this request name them: the last mention wins.
        const QRegularExpression doer(QStringLiteral("((?:PERSON_\\d+)|(?:[A-Z][a-z]+ [A-Z][a-z]+)) ") + asked.deed);
        QString who = QStringLiteral("nobody");
        for (const QRegularExpressionMatch& found : doer.globalMatch(QString::fromUtf8(request.body))) {
            who = found.captured(1);
        }
        return test::ScriptedResponse::chatAnswer(request, QString(who + u' ' + asked.deed + u'.').toStdString());
    });
}

class RedactionSwitch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        serve(server);
        ASSERT_NO_FATAL_FAILURE(launch());
        ASSERT_NO_FATAL_FAILURE(test::fullTextBrainForTheChat(*delegate, home, QStringLiteral("Garden"),
            { { QStringLiteral("orchard.md"),
                  QStringLiteral("Margaret Holloway planted the quince hedge along the north wall in March.\n") },
                { QStringLiteral("pond.md"),
                    QStringLiteral("Desmond Achterberg mended the pond pump after the winter frost.\n") } },
            brain));
    }

    /// The program started over the home, with redaction on.
    void launch() { ASSERT_NO_FATAL_FAILURE(test::launchRedactingOverHome(home, server, delegate)); }

    /// Asks `question` and returns what left the machine for it; the answer shown is the last row's.
    std::vector<test::RecordedRequest> ask(const QString& question)
    {
        chat::ViewModel& session = delegate->chatSession();
        const qsizetype before = session.messages().size();
        const std::size_t sentBefore = server.requests().size();
        QCoro::waitFor(session.send({ .text = question }));
        EXPECT_TRUE(processEventsUntil([&] {
            return session.messages().size() > before && !session.hasActiveStreaming()
                && !session.messages().last().isInteractingWithChatGPT;
        }));
        EXPECT_FALSE(session.messages().last().responseError.has_value())
            << session.messages().last().responseError.value_or(QString()).toStdString();
        const std::vector<test::RecordedRequest> all = server.requests();
        return { all.begin() + qsizetype(sentBefore), all.end() };
    }

    QTemporaryDir home;
    test::ScriptedServer server;
    std::unique_ptr<AppDelegate> delegate;
    BrainItemNew brain;
};

// On, off, on: every request of a turn carries the people as the setting says at that send, the
// earlier turns it repeats included, and each answer shown names the person who did it.
TEST_F(RedactionSwitch, EachSendFollowsTheSettingAsItIsThenAndTheAnswersKeepTheirNames)
{
    const struct
    {
        const char* name;
        bool redact;
        QString question;
        const Person* answer;
    } turns[] = {
        { "on", true, QStringLiteral("Who planted the quince hedge?"), &margaret },
        { "switched off", false, QStringLiteral("Who mended the pond pump?"), &desmond },
        { "off, the first person again", false, QStringLiteral("And who planted the quince hedge?"), &margaret },
        { "on again", true, QStringLiteral("Remind me who mended the pond pump?"), &desmond },
        { "on, the first person again", true, QStringLiteral("Once more: who planted the quince hedge?"), &margaret },
    };
    for (const auto& turn : turns) {
        SCOPED_TRACE(turn.name);
        delegate->environment().redactionSettings->setEnabled(turn.redact);
        const std::vector<test::RecordedRequest> sent = ask(turn.question);
        ASSERT_FALSE(sent.empty());
        for (const test::RecordedRequest& request : sent) {
            const QString body = QString::fromUtf8(request.body);
            for (const Person* person : { &margaret, &desmond }) {
                if (turn.redact) {
                    EXPECT_FALSE(body.contains(person->name.section(u' ', 1)))
                        << person->name.toStdString() << " left in clear: " << request.body.toStdString();
                }
            }
            if (!turn.redact) {
                EXPECT_FALSE(body.contains(u"PERSON_"))
                    << "a placeholder sent while off: " << request.body.toStdString();
            }
        }
        EXPECT_EQ(delegate->chatSession().messages().last().responseText,
            turn.answer->name + u' ' + turn.answer->deed + u'.');
    }
}

// A conversation of two turns, the program quit and started again over the same home, the thread
// reopened and continued: the turn after the relaunch sends nobody in clear and names the right people.
TEST_F(RedactionSwitch, AConversationContinuedAfterARelaunchSendsNobodyInClearAndKeepsTheNames)
{
    const auto checkTurn = [&](const std::vector<test::RecordedRequest>& sent, const Person& answer) {
        ASSERT_FALSE(sent.empty());
        for (const test::RecordedRequest& request : sent) {
            for (const Person* person : { &margaret, &desmond }) {
                EXPECT_FALSE(QString::fromUtf8(request.body).contains(person->name.section(u' ', 1)))
                    << person->name.toStdString() << " left in clear: " << request.body.toStdString();
            }
        }
        EXPECT_EQ(delegate->chatSession().messages().last().responseText, answer.name + u' ' + answer.deed + u'.');
    };
    checkTurn(ask(QStringLiteral("Who planted the quince hedge?")), margaret);
    checkTurn(ask(QStringLiteral("Who mended the pond pump?")), desmond);
    const std::optional<QUuid> thread = delegate->chatSession().currentUUID();
    ASSERT_TRUE(thread.has_value());
    // A finished turn is written by a call queued after its answer shows; a user's quit comes after it, and so must
    // this one, or the relaunch would find the conversation a turn short.
    ASSERT_TRUE(processEventsUntil([&] { return delegate->chatThreads().ops().unstoredTurns(*thread).isEmpty(); }));

    delegate.reset();
    ASSERT_NO_FATAL_FAILURE(launch());
    chat::ViewModel& session = delegate->chatSession();
    session.updateChatViewModel(std::optional<BrainItemNew>(brain));
    session.session().selectedBrain = *brain.name;
    session.session().selectedBrainId = brain.brainId;
    chat::ChatThreads& threads = delegate->chatThreads();
    threads.ops().fetchBrainMessages(*brain.name, brain.brainId);
    const BrainMessages* stored = threads.list().thread(thread);
    ASSERT_NE(stored, nullptr) << "the conversation was not kept";
    threads.ops().openThread(chat::ChatData::fromThread(*stored));
    ASSERT_TRUE(processEventsUntil([&] { return session.currentUUID() == thread && session.messages().size() == 2; }));

    checkTurn(ask(QStringLiteral("And who planted the quince hedge, again?")), margaret);
    // The turns before the relaunch, as shown again, keep their names.
    EXPECT_EQ(session.messages().first().responseText, margaret.name + u' ' + margaret.deed + u'.');
}

} // namespace corvane::redaction_switch_test
