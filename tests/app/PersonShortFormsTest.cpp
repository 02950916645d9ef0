// People a conversation names in full and later by a shorter form (the given name, the surname, a title
// with the surname, a possessive, an initial), in English, German, French and Spanish, in the program as
// main() composes it: a brain chat, the agent, the support chat and a support ticket, every request read
// back at the scripted server. Each person leaves as one placeholder in every request, never in clear,
// and the answers show the names again.
#include "ai/factory/FeatureModelStorage.h"
#include "app/SupportWiring.h"
#include "brain/BrainViewModel.h"
#include "onboarding/OnboardingDemoChat.h"
#include "onboarding/RoleContent.h"
#include "support/SupportChatAPI.h"
#include "support/SupportChatManager.h"
#include "support/SupportTicketForm.h"
#include "testing/LaunchOverHome.h"

#include "testing/PlaceholderEchoChat.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace corvane::person_short_forms_test {

using async_test::processEventsUntil;
using namespace Qt::StringLiterals;

/// A person of the conversation: their name in full, the words of it that must never leave, and the
/// frames where their placeholder stands in the texts the program sends.
struct Person
{
    QString name;
    QStringList words;
    QStringList frames;
};

const QList<Person> people {
    { u"Rose Whitaker"_s, { u"Rose"_s, u"Whitaker"_s },
        { u"did (PERSON_\\d+) decide"_s, u"Does (PERSON_\\d+) review"_s, u"Mrs\\. (PERSON_\\d+) ask"_s,
            u"(PERSON_\\d+)'s deputy"_s, u"ask (PERSON_\\d+) again"_s } },
    { u"Hannelore Brandt"_s, { u"Hannelore"_s, u"Brandt"_s },
        { u"hat Frau (PERSON_\\d+) zum"_s, u"Hat Frau (PERSON_\\d+) es"_s, u"(PERSON_\\d+)s? Notizen"_s,
            u"und (PERSON_\\d+) sagen"_s } },
    { u"Claire Dupont"_s, { u"Claire"_s, u"Dupont"_s },
        { u"décidé (PERSON_\\d+) pour"_s, u"Mme (PERSON_\\d+) l'a"_s, u"Selon (PERSON_\\d+) et"_s,
            u"et (PERSON_\\d+), oui"_s } },
    { u"Amparo Gil"_s, { u"Amparo"_s, u"Gil"_s },
        { u"decidió (PERSON_\\d+) sobre"_s, u"la Sra\\. (PERSON_\\d+)\\?"_s, u"Según (PERSON_\\d+) y"_s,
            u"y (PERSON_\\d+), sí"_s } },
};

/// First each person in full, then each by shorter forms.
const QStringList fullQuestions {
    u"What did Rose Whitaker decide about the budget?"_s,
    u"Was hat Frau Hannelore Brandt zum Budget gesagt?"_s,
    u"Qu'a décidé Claire Dupont pour le budget ?"_s,
    u"¿Qué decidió Amparo Gil sobre el presupuesto?"_s,
};
const QStringList shortQuestions {
    u"Does Rose review the budget, or does Mrs. Whitaker ask R. Whitaker's deputy?"_s,
    u"Hat Frau Brandt es geprüft? Hannelores Notizen und H. Brandt sagen ja."_s,
    u"Est-ce que Mme Dupont l'a relu ? Selon Claire et C. Dupont, oui."_s,
    u"¿Lo revisó la Sra. Gil? Según Amparo y A. Gil, sí."_s,
};

/// Every chat request answered as a model would: streamed answers name back the placeholders of the
/// question, the agent answers at once, and the helper steps get plain verdicts. The support service
/// names back what its question named, and takes tickets.
void serve(test::ScriptedServer& server)
{
    test::answerChatsWithTheirPlaceholders(server);
    server.respond("POST", u"/support/chat"_s, [](const test::RecordedRequest& request) {
        const QString message = QString::fromStdString(
            nlohmann::json::parse(request.body.toStdString(), nullptr, false).value("message", std::string()));
        const std::string output
            = QString(u"Noted: "_s + test::personPlaceholdersOf(message).join(u", "_s) + u'.').toStdString();
        return test::ScriptedResponse::json(
            QByteArray::fromStdString(nlohmann::json { { "threadId", "T-1" }, { "output", output } }.dump()));
    });
    server.on("POST", u"/support/ticket"_s, test::ScriptedResponse::ticketAccepted());
}

/// The demo chat's models made as the onboarding window makes them, by the program's provider factory.
class ProgramChatProviders : public onboarding::OnboardingChatProviders
{
public:
    explicit ProgramChatProviders(AppDelegate& delegate)
        : m_delegate(delegate)
    { }

    QCoro::Task<Result<std::shared_ptr<BaseAIProvider>>> createProvider(
        ModelPreference preference, QString systemPrompt, double temperature) override
    {
        auto creating = m_delegate.environment().providerFactory->createAIProvider(
            std::move(preference), std::move(systemPrompt), temperature);
        co_return co_await std::move(creating);
    }

private:
    AppDelegate& m_delegate;
};

/// The program over a fresh home with redaction on, the chat and its helper steps on an OpenAI model at
/// the scripted server, the support service agreed with it, and a full-text brain "Team" whose note
/// names the four people, chosen for the chat.
class PersonShortForms : public ::testing::Test
{
protected:
    void SetUp() override
    {
        serve(server);
        ASSERT_NO_FATAL_FAILURE(test::launchRedactingOverHome(home, server, delegate));
        UserDefaults& defaults = *delegate->environment().defaults;
        defaults.setValue(support::supportSettings::baseUrl, QString(server.baseUrl().toString() + u"/support/"_s));
        defaults.setValue(support::supportSettings::accessValue, u"ACCESSVA"_s);
        defaults.setValue(support::supportSettings::tokenPrefix, u"CORVAN:"_s);
        defaults.setValue(support::supportSettings::tokenSalt, u"saltsaltsaltsaltX"_s);
        BrainItemNew brain;
        ASSERT_NO_FATAL_FAILURE(test::fullTextBrainForTheChat(*delegate, home, u"Team"_s,
            { { u"budget.md"_s,
                u"Rose Whitaker, Frau Hannelore Brandt, Claire Dupont and Amparo Gil decided the budget on Monday.\n"_s } },
            brain));
        sentBefore = server.requests().size();
    }

    /// Asks `question` in the chat, as the agent when `agentic`, and waits for its answer.
    void ask(const QString& question, bool agentic = false) { test::askInTheChat(*delegate, question, agentic); }

    /// Asks `question` in the support conversation and waits for its reply.
    void askSupport(const QString& question)
    {
        support::SupportChatManager& manager = delegate->supportChat();
        const qsizetype before = manager.messages.get().size();
        ASSERT_TRUE(manager.send(question, supportContext()));
        ASSERT_TRUE(processEventsUntil([&] { return manager.messages.get().size() == before + 2; }));
    }

    support::SupportChatContext supportContext() const
    {
        return support::SupportChatContext::forPane(
            u"Support"_s, QDateTime::currentDateTimeUtc(), delegate->supportSystemFacts());
    }

    /// Every request since the brain was chosen, as the text that left: the chat requests' bodies and
    /// the support service's with their escapes read.
    QList<std::pair<QString, QString>> sentTexts() const
    {
        QList<std::pair<QString, QString>> texts;
        const std::vector<test::RecordedRequest> all = server.requests();
        for (auto it = all.begin() + qsizetype(sentBefore); it != all.end(); ++it) {
            const nlohmann::json json = nlohmann::json::parse(it->body.toStdString(), nullptr, false);
            texts.append({ it->path,
                json.is_discarded()
                    ? QString::fromUtf8(it->body)
                    : QString::fromStdString(json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)) });
        }
        return texts;
    }

    /// Each person's one placeholder among `texts` (those whose road matches `road`), checking that none
    /// of their words left and that no text gave them a second placeholder.
    QMap<QString, QString> placeholdersPerPerson(const QString& road) const
    {
        QMap<QString, QString> placeholders;
        for (const auto& [path, body] : sentTexts()) {
            if (!path.startsWith(road)) {
                continue;
            }
            for (const Person& person : people) {
                for (const QString& word : person.words) {
                    EXPECT_FALSE(QRegularExpression(u"\\b"_s + word + u"\\b"_s).match(body).hasMatch())
                        << person.name.toStdString() << " left as " << word.toStdString() << " in "
                        << body.toStdString();
                }
                for (const QString& frame : person.frames) {
                    for (const QRegularExpressionMatch& found : QRegularExpression(frame).globalMatch(body)) {
                        const QString placeholder = found.captured(1);
                        if (!placeholders.contains(person.name)) {
                            placeholders.insert(person.name, placeholder);
                        }
                        EXPECT_EQ(placeholder, placeholders.value(person.name))
                            << person.name.toStdString() << " has a second placeholder (" << frame.toStdString()
                            << ") in " << body.toStdString();
                    }
                }
            }
        }
        return placeholders;
    }

    QTemporaryDir home;
    test::ScriptedServer server;
    std::unique_ptr<AppDelegate> delegate;
    size_t sentBefore = 0;
};

// A brain chat, then the agent: every request of every turn (the answers, the search's helper
// requests, the agent's) gives each person one placeholder under every form of their name, and the
// answers on screen show the full names.
TEST_F(PersonShortForms, TheChatAndTheAgentSendEachPersonAsOnePlaceholderUnderEveryForm)
{
    for (const QString& question : fullQuestions) {
        ASSERT_NO_FATAL_FAILURE(ask(question));
    }
    for (const QString& question : shortQuestions) {
        ASSERT_NO_FATAL_FAILURE(ask(question));
    }
    ASSERT_NO_FATAL_FAILURE(ask(u"Thanks. Should we ask Rose again?"_s, true));

    const QMap<QString, QString> placeholders = placeholdersPerPerson(u"/v1/"_s);
    for (const Person& person : people) {
        EXPECT_TRUE(placeholders.contains(person.name)) << person.name.toStdString() << " was never sent";
    }
    EXPECT_EQ(QSet<QString>(placeholders.cbegin(), placeholders.cend()).size(), people.size())
        << "two people share a placeholder";

    // Each short-form turn's answer names the person back in full.
    const QList<chat::MessageRow> rows = delegate->chatSession().messages();
    for (qsizetype i = 0; i < people.size(); ++i) {
        const auto row = std::find_if(rows.cbegin(), rows.cend(),
            [&](const chat::MessageRow& r) { return r.typedQuestion() == shortQuestions[i]; });
        ASSERT_NE(row, rows.cend()) << shortQuestions[i].toStdString();
        EXPECT_TRUE(row->responseText.contains(people[i].name)) << row->responseText.toStdString();
        EXPECT_FALSE(row->responseText.contains(u"PERSON_"_s)) << row->responseText.toStdString();
    }
}

// The onboarding's demo chat: a person named in full and then by the given name, a title with the
// surname and an initial keeps one placeholder, and the answers show the name.
TEST_F(PersonShortForms, TheDemoChatSendsEachPersonAsOnePlaceholderUnderEveryForm)
{
    ProgramChatProviders providers(*delegate);
    const onboarding::OnboardingRoleContentLoader content;
    onboarding::OnboardingDemoChat demo(providers, content);
    QCoro::waitFor(demo.initializeDemoContent(u"Legal Professional"_s, test::openAIChatModel));
    const QStringList questions { fullQuestions[0], shortQuestions[0], fullQuestions[1], shortQuestions[1] };
    for (const QString& question : questions) {
        ASSERT_TRUE(QCoro::waitFor(demo.sendDemoMessage(question, false)));
    }

    const QMap<QString, QString> placeholders = placeholdersPerPerson(u"/v1/"_s);
    for (const Person* person : { &people[0], &people[1] }) {
        EXPECT_TRUE(placeholders.contains(person->name)) << person->name.toStdString() << " was never sent";
    }
    const QList<onboarding::OnboardingChatMessage> bubbles = demo.chatMessages.get();
    ASSERT_EQ(bubbles.size(), 8);
    EXPECT_TRUE(bubbles[3].text.contains(people[0].name)) << bubbles[3].text.toStdString();
    EXPECT_TRUE(bubbles[7].text.contains(people[1].name)) << bubbles[7].text.toStdString();
}

// A question whose first word is capitalised before a name: every request of the turn (the answer's,
// with the passages and the program's words around the question, and the search's helper requests)
// redacts the user's words the same way, as does the next turn that carries it in its history, and
// none takes the program's "Now, " for part of a name.
TEST_F(PersonShortForms, EveryRequestOfATurnRedactsTheQuestionAlike)
{
    ASSERT_NO_FATAL_FAILURE(ask(u"Can Bill pay the budget bill on Monday?"_s));
    ASSERT_NO_FATAL_FAILURE(ask(u"And who signs it?"_s));

    QSet<QString> forms;
    qsizetype carrying = 0;
    static const QRegularExpression asked(u"Can (\\w+) pay the budget bill on Monday"_s);
    for (const auto& [path, body] : sentTexts()) {
        EXPECT_FALSE(body.contains(u"Now, PERSON_"_s)) << body.toStdString();
        for (const QRegularExpressionMatch& found : asked.globalMatch(body)) {
            forms.insert(found.captured(1));
            ++carrying;
        }
    }
    EXPECT_GE(carrying, 2) << "the question reached the answer and its helper requests";
    EXPECT_EQ(forms.size(), 1) << QStringList(forms.cbegin(), forms.cend()).join(u", "_s).toStdString();
}

// The agent's instructions name the previous question as it was asked, not the prompt it was
// answered with: the passages found for it are no part of that line.
TEST_F(PersonShortForms, TheAgentsPreviousQuestionIsTheQuestionAlone)
{
    ASSERT_NO_FATAL_FAILURE(test::chooseAModelThatPicksToolsInJson(*delegate));

    ASSERT_NO_FATAL_FAILURE(ask(fullQuestions[0]));
    ASSERT_NO_FATAL_FAILURE(ask(u"Does Rose review the budget?"_s, true));

    qsizetype choices = 0;
    for (const test::RecordedRequest& request : server.requests()) {
        const QString body = QString::fromUtf8(request.body);
        if (!body.contains(u"Select the most appropriate tool")) {
            continue;
        }
        ++choices;
        const QRegularExpression previous(u"Previous question: ([^\\\\]*)"_s);
        const QString line = previous.match(body).captured(1);
        EXPECT_TRUE(QRegularExpression(u"^What did PERSON_\\d+ decide about the budget\\?$"_s).match(line).hasMatch())
            << line.toStdString();
    }
    EXPECT_GE(choices, 1) << "the agent never chose in JSON";
}

// The support conversation and the ticket filed after it: the person named in full and then by shorter
// forms has one placeholder in every message and in the ticket, the replies show the name, and the
// ticket's facts name the engine the features really use.
TEST_F(PersonShortForms, TheSupportChatAndTicketSendEachPersonAsOnePlaceholder)
{
    FeatureModelStorage models(*delegate->environment().synced, delegate->environment().defaults.get(), false);
    for (const QString& feature : FeatureModelStorage::featureKeys()) {
        models.saveSelection(ModelPreference { u"Custom AI"_s, u"local-model"_s }, feature);
    }
    for (const QString& question : fullQuestions) {
        ASSERT_NO_FATAL_FAILURE(askSupport(question));
    }
    for (const QString& question : shortQuestions) {
        ASSERT_NO_FATAL_FAILURE(askSupport(question));
    }
    const QList<support::SupportMessage> messages = delegate->supportChat().messages.get();
    ASSERT_EQ(messages.size(), 16);
    for (qsizetype i = 0; i < people.size(); ++i) {
        const QString reply = messages[9 + 2 * i].content;
        EXPECT_TRUE(reply.contains(people[i].name)) << reply.toStdString();
    }

    support::SupportTicketForm form(delegate->supportChat(), delegate->environment().defaults, supportContext(),
        [this] { return delegate->supportSystemFacts(); });
    form.email.set(u"walker@example.org"_s);
    form.body.set(form.body.get() + u"\nRose still waits, and so does Frau Brandt."_s);
    ASSERT_TRUE(form.submit());
    ASSERT_TRUE(processEventsUntil([&] { return form.showSuccess.get(); }));

    const QMap<QString, QString> inChat = placeholdersPerPerson(u"/support/chat"_s);
    for (const Person& person : people) {
        EXPECT_TRUE(inChat.contains(person.name)) << person.name.toStdString() << " was never sent";
    }
    const auto tickets = server.requestsTo("POST", u"/support/ticket"_s);
    ASSERT_EQ(tickets.size(), 1u);
    const QString body = QString::fromStdString(
        nlohmann::json::parse(tickets[0].body.toStdString(), nullptr, false).value("body", std::string()));
    for (const Person& person : people) {
        for (const QString& word : person.words) {
            EXPECT_FALSE(QRegularExpression(u"\\b"_s + word + u"\\b"_s).match(body).hasMatch())
                << word.toStdString() << " left in the ticket: " << body.toStdString();
        }
    }
    EXPECT_TRUE(body.contains(u"Selon "_s + inChat.value(people[2].name) + u" et"_s)) << body.toStdString();
    EXPECT_TRUE(body.contains(
        inChat.value(people[0].name) + u" still waits, and so does Frau "_s + inChat.value(people[1].name)))
        << body.toStdString();
    EXPECT_TRUE(body.contains(u"AI Engine: Custom AI\n"_s)) << body.toStdString();
}

} // namespace corvane::person_short_forms_test
