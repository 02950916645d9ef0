#include "app/AppEnvironment.h"

#include "agent/ReActPromptTemplates.h"
#include "ai/factory/AIProviderFactory.h"
#include "ai/provider/BaseAIProvider.h"
#include "ai/provider/ProviderMetaManager.h"
#include "brain/ArcQuestionGenerator.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UserDefaults.h"
#include "onboarding/DemoChat.h"
#include "onboarding/OnboardingState.h"
#include "onboarding/RoleContent.h"
#include "platform/desktop/PlatformServices.h"
#include "redaction/PIIRedactor.h"
#include "redaction/ProgramText.h"
#include "support/AsyncTestSupport.h"
#include "support/ScriptedServer.h"
#include "templates/TemplateForms.h"
#include "templates/TemplatePrompts.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QRandomGenerator>
#include <QTemporaryDir>

namespace corvane {
namespace program_text_redaction_test {

using async_test::awaitResult;

/// A message's content: a text, or its text blocks joined (a cached context is a block of its own).
QString textOf(const nlohmann::json& content)
{
    if (content.is_string()) {
        return QString::fromStdString(content.get<std::string>());
    }
    QString text;
    for (const nlohmann::json& block : content) {
        text += QString::fromStdString(block.value("text", std::string()));
    }
    return text;
}

/// The program's redaction as `main()` composes it (the real detector, redaction on), in front of a
/// chat service served on this computer.
class ProgramTextRedactionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest&) {
            return test::ScriptedResponse::json(R"({"choices":[{"message":{"role":"assistant","content":"ok"}}]})");
        });
        environment.defaults = UserDefaults::createTemporary();
        environment.synced = std::make_shared<SyncedKeyValueStore>(folder.filePath(QStringLiteral("synced.json")));
        environment.storeFolder = folder.path();
        environment.platform = makeTestPlatformServices().services;
        environment.composeRedaction();
        environment.composeAIServices({ { AIProviderEnum::groq, server.url(QStringLiteral("/v1/chat/completions")) } });
        ProviderMetaManager connections(
            ProviderMetaManager::defaultKey, environment.platform.secrets.get(), environment.synced.get());
        ASSERT_TRUE(awaitResult(connections.saveSelection(
            ProviderMeta { QString(), QStringLiteral("gsk-saved") }, QStringLiteral("Groq"))));
    }

    /// The system text and the user's message of the one request a fresh conversation with `system`
    /// sends for `message`.
    std::pair<QString, QString> sent(const QString& system, const QString& message)
    {
        const std::size_t before = server.requests().size();
        auto made = awaitResult(environment.providerFactory->createAIProvider(
            ModelPreference { QStringLiteral("Groq"), QStringLiteral("llama-3.3-70b") }, system));
        EXPECT_TRUE(made);
        if (!made) {
            return {};
        }
        (void)awaitResult((*made)->sendMessage(message));
        const auto requests = server.requests();
        EXPECT_EQ(requests.size(), before + 1);
        const nlohmann::json body = nlohmann::json::parse(requests.back().body.toStdString());
        const auto& messages = body["messages"];
        return { textOf(messages.front()["content"]), textOf(messages.back()["content"]) };
    }

    QTemporaryDir folder;
    test::ScriptedServer server;
    AppEnvironment environment;
};

/// The user's own words: two people, an address and a company, which redaction must take out.
const QString usersWords = QStringLiteral("Margaret Holloway and Thomas Schneider of Acme GmbH (jane.roe@example.org)");

// Every system text below is the program's: it leaves byte for byte as written (the placeholder
// instruction may follow it), while the user's message beside it leaves redacted.
TEST_F(ProgramTextRedactionTest, SystemTextsLeaveAsWrittenBesideTheUsersRedactedWords)
{
    onboarding::OnboardingRoleContentLoader roles;
    const onboarding::OnboardingRoleContent legal = roles.content(QStringLiteral("legal"));
    QRandomGenerator random(3);
    const QList<std::pair<const char*, QString>> systems {
        { "placeholder instruction", PIIRedactor::systemPromptAddition },
        { "demo chat",
            onboarding::OnboardingDemoChat::systemPrompt(
                legal.randomBrainName(random), legal.brainFiles + legal.brainWebSources, legal.simulatedContext) },
        { "agent's parameters", agent::ReActPromptTemplates::parameterGenerationSystemPrompt() },
        { "agent's follow-up classifier", agent::ReActPromptTemplates::followUpClassifierSystemPrompt() },
        { "question writer", QStringLiteral("You are a helpful assistant.") },
    };
    for (const auto& [name, system] : systems) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(system.isEmpty());
        // Some are built with their words marked as the program's; none of the marks leaves.
        const QString written = programText::unmarked(system);
        const auto [sentSystem, sentMessage] = sent(system, usersWords);
        EXPECT_EQ(sentSystem.left(written.size()).toStdString(), written.toStdString());
        const QString after = sentSystem.mid(written.size());
        EXPECT_TRUE(after.isEmpty() || after == u"\n\n"_qs + PIIRedactor::systemPromptAddition) << after.toStdString();
        for (const char* value : { "Margaret Holloway", "Thomas Schneider", "jane.roe@example.org" }) {
            EXPECT_FALSE(sentMessage.contains(QString::fromUtf8(value))) << sentMessage.toStdString();
        }
    }
}

// Prompts that hold the user's entries or documents inside the program's instructions: what leaves
// is the prompt as written, with only the user's values replaced.
TEST_F(ProgramTextRedactionTest, PromptsLeaveAsWrittenWithOnlyTheUsersValuesReplaced)
{
    const QString document = QStringLiteral("Minutes: Margaret Holloway met Thomas Schneider.");
    templates::ReplyEntries reply { QStringLiteral("LinkedIn"), QString(), QStringLiteral("Friendly"), usersWords };
    templates::BlogEntries blog;
    blog.stage = templates::blogStage::ideas;
    blog.description = document;
    blog.language = QStringLiteral("English");
    const std::optional<templates::TemplateRequest> ideas = templates::blogRequest(blog);
    ASSERT_TRUE(ideas);
    const std::optional<templates::TemplateRequest> post = templates::repurposeRequest(3, u"English"_qs, document);
    ASSERT_TRUE(post);
    const QList<std::pair<const char*, QString>> prompts {
        { "suggested questions", ArcQuestionGenerator::buildPrompt(document) },
        { "reply template", templates::replyRequest(true, reply).prompt },
        { "blog ideas", ideas->prompt },
        { "LinkedIn post", post->prompt },
        { "onboarding file chat", onboarding::OnboardingState::fileChatPrompt(document, u"Who met?"_qs) },
    };
    for (const auto& [name, prompt] : prompts) {
        SCOPED_TRACE(name);
        const QString written = programText::unmarked(prompt);
        const auto [sentSystem, sentMessage] = sent(QStringLiteral("You are a helpful assistant."), prompt);
        // The user's values, in the order they stand, are all that changed.
        QString expected = written;
        expected.replace(usersWords, u"PERSON_2 and PERSON_1 of ORG_1 (EMAIL_1)"_qs);
        expected.replace(u"Margaret Holloway met Thomas Schneider"_qs, u"PERSON_2 met PERSON_1"_qs);
        EXPECT_EQ(sentMessage.toStdString(), expected.toStdString());
    }
}

} // namespace program_text_redaction_test
} // namespace corvane
