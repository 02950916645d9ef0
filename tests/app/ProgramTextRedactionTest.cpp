/*
 * Sends the program's real prompts and tool lists, with users' words in or beside them, through
 * the composed redaction to a scripted chat server, and reads back what arrived. A test builds its
 * text with the same functions the program uses, sends it through a fresh conversation, and
 * compares the recorded request with the text it expects: the program's words unchanged, the
 * user's values as placeholders. Texts may carry marks around the program's words, so the expected
 * side is first passed through programText::unmarked(). The fixture must have its stores,
 * redaction, services and saved keys in place before a conversation can be made.
 */
#include "app/AppEnvironment.h"

#include "agent/AgentToolSet.h"
#include "agent/ReActPromptTemplates.h"
#include "agent/tools/ReActDiagramTool.h"
#include "ai/engine/WritingPrompts.h"
#include "ai/factory/AIProviderFactory.h"
#include "ai/provider/BaseAIProvider.h"
#include "ai/provider/ProviderMetaManager.h"
#include "ai/tools/QueryClassifiers.h"
#include "ai/tools/ToolCallingService.h"
#include "ai/tools/ToolDialects.h"
#include "assistant/AssistantActionRegistry.h"
#include "assistant/AssistantRoute.h"
#include "assistant/routing/IntentSorter.h"
#include "assistant/routing/OfflineActionClassifier.h"
#include "brain/ArcQuestionGenerator.h"
#include "brain/indexing/DocumentParsers.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UserDefaults.h"
#include "index/fulltext/DomainTermExpander.h"
#include "onboarding/OnboardingDemoChat.h"
#include "onboarding/OnboardingState.h"
#include "onboarding/RoleContent.h"
#include "overlay/SmartReplyViewModel.h"
#include "platform/desktop/PlatformServices.h"
#include "prefs/PresetEditing.h"
#include "rag/FollowUpSearchClassifier.h"
#include "rag/QueryExpansionEngine.h"
#include "rag/RetrievalQueryAnalyzer.h"
#include "redaction/PIIRedactor.h"
#include "redaction/ProgramText.h"
#include "templates/TemplateForms.h"
#include "templates/TemplatePrompts.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace corvane {
namespace program_text_redaction_test {

using async_test::awaitResult;

/// A message's content: a text, or its text blocks joined (a cached context is a block of its own).
QString textOf(const nlohmann::json& content)
{
    // Both shapes are read so that a test need not know which one a provider chose. A block
    // without a "text" member adds an empty string, and blocks are joined with nothing between
    // them.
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
        // The plain "ok" is enough where a test reads only the request. The tool list test later
        // registers its own handler for this same path, because there the answer has to name a
        // tool.
        server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest&) {
            return test::ScriptedResponse::json(R"({"choices":[{"message":{"role":"assistant","content":"ok"}}]})");
        });
        environment.defaults = UserDefaults::createTemporary();
        environment.synced = std::make_shared<SyncedKeyValueStore>(folder.filePath(QStringLiteral("synced.json")));
        // The store folder and the synced file both lie in the temporary folder, which
        // QTemporaryDir removes with the fixture, so nothing carries over from one test to the
        // next.
        environment.storeFolder = folder.path();
        environment.platform = makeTestPlatformServices().services;
        environment.composeRedaction();
        // Both providers point at the same path of the same server, so whichever one a
        // conversation uses, its requests land in one log in the order they were sent.
        environment.composeAIServices({ { AIProviderEnum::groq, server.url(QStringLiteral("/v1/chat/completions")) },
            { AIProviderEnum::openAI, server.url(QStringLiteral("/v1/chat/completions")) } });
        // This manager writes into the environment's own secrets and synced store, so both must be
        // set by now. The names "Groq" and "OpenAI" match those in the ModelPreference values
        // below. A failed save is fatal, and GoogleTest then skips the test body.
        ProviderMetaManager connections(
            ProviderMetaManager::defaultKey, environment.platform.secrets.get(), environment.synced.get());
        ASSERT_TRUE(awaitResult(connections.saveSelection(
            ProviderMeta { QString(), QStringLiteral("gsk-saved") }, QStringLiteral("Groq"))));
        ASSERT_TRUE(awaitResult(connections.saveSelection(
            ProviderMeta { QString(), QStringLiteral("sk-saved") }, QStringLiteral("OpenAI"))));
    }

    /// A fresh conversation with `system` on Groq (no native tool calling) or OpenAI (native).
    std::shared_ptr<BaseAIProvider> conversation(const QString& system, bool native = false)
    {
        // The choice of provider decides the road a tool call takes: with native true the request
        // declares the tools in its own "tools" member, otherwise they are listed as text in the
        // message.
        auto made = awaitResult(environment.providerFactory->createAIProvider(native
                ? ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") }
                : ModelPreference { QStringLiteral("Groq"), QStringLiteral("llama-3.3-70b") },
            system));
        EXPECT_TRUE(made);
        // A failed creation is recorded by the EXPECT above and then gives null, so the test goes
        // on with no conversation.
        return made ? *made : nullptr;
    }

    /// The body of the last request the server received.
    nlohmann::json lastBody() const
    {
        const auto requests = server.requests();
        // With no request yet this is a JSON null. A body that is not JSON makes parse() throw,
        // which GoogleTest reports as a failure.
        return requests.empty() ? nlohmann::json() : nlohmann::json::parse(requests.back().body.toStdString());
    }

    /// The system text and the user's message of the one request a fresh conversation with `system`
    /// sends for `message`.
    std::pair<QString, QString> sent(const QString& system, const QString& message)
    {
        // The server's log holds all requests of the test so far, including those of earlier loop
        // rounds, so the check below counts from here and not from zero.
        const std::size_t before = server.requests().size();
        // A new provider for each call keeps the placeholder numbers predictable: the same words
        // get the same numbers in every round of a loop, which lets the tests compare whole texts
        // such as "PERSON_2 and PERSON_1 of ORG_1 (EMAIL_1)".
        auto made = awaitResult(environment.providerFactory->createAIProvider(
            ModelPreference { QStringLiteral("Groq"), QStringLiteral("llama-3.3-70b") }, system));
        EXPECT_TRUE(made);
        if (!made) {
            return {};
        }
        (void)awaitResult((*made)->sendMessage(message));
        const auto requests = server.requests();
        // Exactly one request may leave. A second one would make back() below a different request
        // from the one that carried the message.
        EXPECT_EQ(requests.size(), before + 1);
        const nlohmann::json body = nlohmann::json::parse(requests.back().body.toStdString());
        const auto& messages = body["messages"];
        // The conversation has had a single turn, so the first message is the system text and the
        // last is the user's.
        return { textOf(messages.front()["content"]), textOf(messages.back()["content"]) };
    }

    // Members are destroyed in reverse order, so the environment goes first, while the server it
    // was pointed at and the folder its files lie in still exist. Keep it declared last.
    QTemporaryDir folder;
    test::ScriptedServer server;
    AppEnvironment environment;
};

/// Services behind every tool of the agent's set; no tool runs here, so none answers anything.
class NoBrains : public agent::BrainToolStore
{
public:
    QCoro::Task<Result<std::optional<agent::BrainSnapshot>>> findBrain(QString) override
    {
        co_return std::optional<agent::BrainSnapshot>();
    }
    QCoro::Task<Result<std::optional<agent::BrainSnapshot>>> findBrainById(QUuid) override
    {
        co_return std::optional<agent::BrainSnapshot>();
    }
    QCoro::Task<Result<QList<agent::BrainSnapshot>>> listedBrains() override
    {
        co_return QList<agent::BrainSnapshot>();
    }
    QCoro::Task<Result<QList<agent::BrainSnapshot>>> allBrainsNewestFirst() override
    {
        co_return QList<agent::BrainSnapshot>();
    }
};

class NoFiles : public agent::BrainFileRecords
{
public:
    Result<QList<agent::BrainFileRecord>> files(const QString&, const agent::BrainFileRecordFilter&) override
    {
        return QList<agent::BrainFileRecord>();
    }
    Result<QHash<indexing::FileLoadedType, int>> statusBreakdown(const QString&) override
    {
        return QHash<indexing::FileLoadedType, int>();
    }
};

class NoExports : public agent::ContentExporter
{
public:
    QCoro::Task<Result<std::optional<QString>>> exportContent(QString, QString, QString, ActiveBrain) override
    {
        co_return std::optional<QString>();
    }
};

class NoSupport : public agent::SupportChatClient
{
public:
    QCoro::Task<Result<QString>> sendMessage(agent::SupportChatRequest) override { co_return QString(); }
};

/// Every tool the agent's set offers when each of its services is there, in the set's order.
QList<std::shared_ptr<agent::ReActTool>> everyAgentTool(
    AppEnvironment& environment, std::shared_ptr<BaseAIProvider> provider)
{
    // Each service is filled in because a tool may be offered only when what it works with is
    // there; the test that calls this checks that no name was left without its tool.
    auto services = std::make_shared<agent::AgentToolServices>();
    services->brains.brains = std::make_shared<NoBrains>();
    services->fileRecords = std::make_shared<NoFiles>();
    services->parsers
        = std::make_shared<ParserCaller>(AppEnvironment::makeParsers(environment.platform, environment.defaults.get()));
    services->exporter = std::make_shared<NoExports>();
    services->support = std::make_shared<NoSupport>();
    services->supportSite = QStringLiteral("https://help.corvane.app");
    // The settings come from a function, not a value, and an empty optional would mean that there
    // is no image service. The endpoint only has to be present, as no tool is run.
    services->imageService = [] {
        agent::ImageServiceSettings image;
        image.endpoint = QUrl(QStringLiteral("https://images.corvane.app/generate"));
        return std::optional<agent::ImageServiceSettings>(image);
    };
    const agent::AgentToolMaker maker = agent::AgentToolSet::maker(
        *environment.http, WebSearchSettings {}, agent::UserGrant {}, std::move(provider), services);
    QList<std::shared_ptr<agent::ReActTool>> tools;
    for (const QString& name : agent::AgentToolSet::availableNames()) {
        // The maker can give null for a name. Such a name is passed over here without a failure,
        // so the caller has to compare the number of tools with availableNames().
        if (std::shared_ptr<agent::ReActTool> tool = maker(name, CancelToken())) {
            tools << tool;
        }
    }
    return tools;
}

/// The user's own words: two people, an address and a company, which redaction must take out.
const QString usersWords = QStringLiteral("Margaret Holloway and Thomas Schneider of Acme GmbH (jane.roe@example.org)");

// Every system text below is the program's: it leaves byte for byte as written (the placeholder
// instruction may follow it), while the user's message beside it leaves redacted.
TEST_F(ProgramTextRedactionTest, SystemTextsLeaveAsWrittenBesideTheUsersRedactedWords)
{
    onboarding::OnboardingRoleContentLoader roles;
    const onboarding::OnboardingRoleContent legal = roles.content(QStringLiteral("legal"));
    // The fixed seed picks the same brain name in every run, so a failure can be repeated.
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
        // An empty text would pass the comparison below without testing anything, since the first
        // zero characters of any message equal it.
        ASSERT_FALSE(system.isEmpty());
        // Some are built with their words marked as the program's; none of the marks leaves.
        const QString written = programText::unmarked(system);
        const auto [sentSystem, sentMessage] = sent(system, usersWords);
        // The comparison is by prefix, because the placeholder instruction may follow. If the
        // written text has 30 characters, the first 30 sent must equal it, and the rest must be
        // either nothing or two newlines and the instruction, with no other addition accepted.
        EXPECT_EQ(sentSystem.left(written.size()).toStdString(), written.toStdString());
        const QString after = sentSystem.mid(written.size());
        EXPECT_TRUE(after.isEmpty() || after == u"\n\n"_qs + PIIRedactor::systemPromptAddition) << after.toStdString();
        // Here it is enough that the values are gone from the message; the exact placeholders that
        // take their place are compared in the next test.
        for (const char* value : { "Margaret Holloway", "Thomas Schneider", "jane.roe@example.org" }) {
            EXPECT_FALSE(sentMessage.contains(QString::fromUtf8(value))) << sentMessage.toStdString();
        }
    }
}

// Prompts that hold the user's entries or documents inside the program's instructions: what leaves
// is the prompt as written, with only the user's values replaced.
TEST_F(ProgramTextRedactionTest, PromptsLeaveAsWrittenWithOnlyTheUsersValuesReplaced)
{
    // It names the same two people as usersWords but joins them with another word, so the expected
    // text needs a replacement of its own for it.
    const QString document = QStringLiteral("Minutes: Margaret Holloway met Thomas Schneider.");
    templates::ReplyEntries reply { QStringLiteral("LinkedIn"), QString(), QStringLiteral("Friendly"), usersWords };
    templates::BlogEntries blog;
    blog.stage = templates::blogStage::ideas;
    blog.description = document;
    blog.language = QStringLiteral("English");
    // Both template builders return an optional, and the fatal checks after them keep the list
    // below from reading the prompt of an empty one.
    const std::optional<templates::TemplateRequest> ideas = templates::blogRequest(blog);
    ASSERT_TRUE(ideas);
    const std::optional<templates::TemplateRequest> post = templates::repurposeRequest(3, u"English"_qs, document);
    ASSERT_TRUE(post);
    overlay::SmartReplyChoices choices;
    choices.replyType = u"Email"_qs;
    choices.tone = u"Friendly"_qs;
    choices.response = u"Positive"_qs;
    // The user's words stand in two fields, and the document comes in once more through the
    // context passed below, so one prompt holds the same two people three times.
    choices.inputText = usersWords;
    choices.threadText = usersWords;
    choices.hint = u"say yes"_qs;
    const QString smartReply = overlay::smartReplyPrompt(choices, u"I want you to respond in a Friendly tone.\n"_qs,
        u"Context 1:Title:[minutes.md]\n"_qs + document + u"\n\nSource: minutes.md\n\n"_qs, u"in English"_qs);
    // Each prompt is made by the function the program itself calls, so a change of wording there
    // needs no change here. The summary is the exception: its transcript is joined by hand, and
    // only its instructions come from the program.
    const QList<std::pair<const char*, QString>> prompts {
        { "suggested questions", ArcQuestionGenerator::buildPrompt(document) },
        { "reply template", templates::replyRequest(true, reply).prompt },
        { "blog ideas", ideas->prompt },
        { "LinkedIn post", post->prompt },
        { "onboarding file chat", onboarding::OnboardingFileChat::fileChatPrompt(document, u"Who met?"_qs) },
        { "agentic mode question", UnifiedClassifierPrompts::firstMessageUserPrompt(usersWords, u"My Brain"_qs) },
        { "agentic mode follow-up",
            UnifiedClassifierPrompts::followUpUserPrompt(
                usersWords, { { document, u"They met."_qs } }, u"My Brain"_qs) },
        { "search query analysis",
            RetrievalQueryAnalyzer::buildAnalysisPrompt(usersWords, std::nullopt, u"My Brain"_qs, 3, {}) },
        { "search terms", DomainTermExpander::buildDomainTermPrompt(usersWords, std::nullopt, false) },
        { "follow-up search", FollowUpSearchClassifier::buildClassificationPrompt(usersWords, { document }) },
        { "search queries",
            QueryExpansionEngine::buildExpansionPrompt(
                usersWords, QueryExpansionEngine::ExpansionCase::general, std::nullopt, 3) },
        { "conversation summary",
            BaseAIProvider::compactSummarySystemPrompt() + u"\n\n---\n\nCONVERSATION TO SUMMARIZE:\n\nUser: "_qs
                + usersWords + u"\n\nAssistant: They met.\n\n"_qs },
        { "agent's diagram", agent::ReActDiagramTool::diagramPrompt(usersWords, u"sequenceDiagram\n"_qs) },
        { "writing tone", toneSamples({ usersWords, u"Cheers, see you soon."_qs }) },
        { "smart reply", smartReply },
        { "preset format", presetRules::fillPrompt(usersWords) },
    };
    for (const auto& [name, prompt] : prompts) {
        SCOPED_TRACE(name);
        const QString written = programText::unmarked(prompt);
        // Unlike the system texts above, these prompts travel as the user's message, where values
        // do get replaced. The prompt is sent with its marks still in it and compared without
        // them, so a mark that left would fail the test too.
        const auto [sentSystem, sentMessage] = sent(QStringLiteral("You are a helpful assistant."), prompt);
        // The user's values, in the order they stand, are all that changed.
        QString expected = written;
        // Numbers do not follow reading order: Margaret Holloway stands first and is PERSON_2,
        // Thomas Schneider is PERSON_1. Some prompts, such as the smart reply, hold both
        // usersWords and the document; there a person must have the same number in both places, or
        // one of these two replacements no longer fits.
        expected.replace(usersWords, u"PERSON_2 and PERSON_1 of ORG_1 (EMAIL_1)"_qs);
        expected.replace(u"Margaret Holloway met Thomas Schneider"_qs, u"PERSON_2 met PERSON_1"_qs);
        EXPECT_EQ(sentMessage.toStdString(), expected.toStdString());
    }
}

// The user's own words that look like names and are none (the tools they work in, what their code is written
// in, holidays, storms, departments, firms named for what they sell, headings, a room greeted at once, German
// nouns) leave as the user wrote them, while the people named beside them leave as placeholders.
TEST_F(ProgramTextRedactionTest, UsersLookAlikesLeaveAsWrittenBesideTheirReplacedNames)
{
    // Each entry is a message and the names in it that must go; every other word has to stay. In
    // "@Priyanka asked Liesbeth van der Berg" the at sign remains and the surname's small words go
    // with the name, giving "@PERSON_n asked PERSON_n".
    const QList<std::pair<QString, QStringList>> messages {
        { u"Open Slack, sketch it in Figma, then ask Julia Hartmann why UserService was rewritten in Rust."_qs,
            { u"Julia Hartmann"_qs } },
        { u"We close for Christmas, and Storm Eunice kept April Hughes at home."_qs, { u"April Hughes"_qs } },
        { u"Mason said Holly Barnes took an Uber, watched Netflix and will escalate it to Support."_qs,
            { u"Mason"_qs, u"Holly Barnes"_qs } },
        { u"Grace Period Policy\nHello Everyone, Priya Patel sent the contract via DocuSign."_qs,
            { u"Priya Patel"_qs } },
        { u"Netflix is down, the Oracle database needs a patch and Grant Foster can log in to Okta."_qs,
            { u"Grant Foster"_qs } },
        { u"Das Jira-Ticket ist angelegt, Sommer und Winter sind ruhig, und Jonas Bauer schreibt mir über Threema."_qs,
            { u"Jonas Bauer"_qs } },
        { u"Meet in the Severn room: Dropbox is full, the Oracle licences expire and @Priyanka asked Liesbeth van der "
          u"Berg."_qs,
            { u"Priyanka"_qs, u"Liesbeth van der Berg"_qs } },
        { u"Hola a Todos, Rocío estará de vacaciones y Soledad nos mandó el presupuesto."_qs,
            { u"Rocío"_qs, u"Soledad"_qs } },
        { u"Happy Diwali to everyone, and thanks to Tobiah!\nCheers,\nOlumide"_qs, { u"Tobiah"_qs, u"Olumide"_qs } },
        { u"Wiremu, can you check? Tendai is covering the desk, Finance is covering the costs and Lemon and Honey "
          u"Biscuits are on the counter."_qs,
            { u"Wiremu"_qs, u"Tendai"_qs } },
    };
    for (const auto& [message, names] : messages) {
        SCOPED_TRACE(message.toStdString());
        // The message is escaped first and the placeholder pattern put in afterwards; the other
        // way round, the escaping would turn \d+ into plain characters.
        QString pattern = QRegularExpression::escape(message);
        for (const QString& name : names) {
            pattern.replace(QRegularExpression::escape(name), u"PERSON_\\d+"_qs);
        }
        const QString sentMessage = sent(QStringLiteral("You are a helpful assistant."), message).second;
        // The anchors make the pattern cover the whole message, so a look-alike that was replaced,
        // or a word lost or added, fails just as a name left in clear does.
        EXPECT_TRUE(QRegularExpression(u'^' + pattern + u'$').match(sentMessage).hasMatch())
            << sentMessage.toStdString();
    }
}

// A user's house known by its name, identifiers a few words before their verb and numbers written in a country's
// way leave as placeholders, while the orders of the same shapes beside them leave as written.
TEST_F(ProgramTextRedactionTest, UsersContactDataAndIdentifiersLeaveAsPlaceholdersBesideTheirLookAlikes)
{
    // The second text is already a regular expression, which is why its full stops are escaped and
    // the message's are not. The numbers come in near pairs, so that only the words around them
    // can decide: 612345678 after "móvil" becomes a PHONE placeholder, while 612345679 after
    // "pedido" stays. The house name, lane, villages and postcode together become one ADDRESS.
    const QList<std::pair<QString, QString>> messages {
        { u"Property: The Old Forge, Church Lane, Little Snoring, Fakenham NR21 0JE, and the passport number we have "
          u"on file is 120935771."_qs,
            u"Property: ADDRESS_\\d+, and the passport number we have on file is PASSPORT_\\d+\\."_qs },
        { u"Le numéro de dossier patient à l'hôpital est le 55029174 ; la commande 912345678 est partie."_qs,
            u"Le numéro de dossier patient à l'hôpital est le MRN_\\d+ ; la commande 912345678 est partie\\."_qs },
        { u"Call 1 (800) 555-0199 or móvil 612345678 about pedido 612345679."_qs,
            u"Call PHONE_\\d+ or móvil PHONE_\\d+ about pedido 612345679\\."_qs },
        { u"Text 07700900461 when order 07700900462 or batch 98765432101 ships."_qs,
            u"Text PHONE_\\d+ when order 07700900462 or batch 98765432101 ships\\."_qs },
    };
    for (const auto& [message, pattern] : messages) {
        SCOPED_TRACE(message.toStdString());
        const QString sentMessage = sent(QStringLiteral("You are a helpful assistant."), message).second;
        EXPECT_TRUE(QRegularExpression(u'^' + pattern + u'$').match(sentMessage).hasMatch())
            << sentMessage.toStdString();
    }
}

using test::lastMessageOf;

// The tools the agent offers, as the native request declares them and as the text roads list them
// with their schemas, and the assistant's lists of actions: the program's words, which leave as
// written while the user's question beside them leaves redacted.
TEST_F(ProgramTextRedactionTest, ToolListsAndDescriptionsLeaveAsWrittenBesideTheUsersQuestion)
{
    const QString redactedWords = u"PERSON_2 and PERSON_1 of ORG_1 (EMAIL_1)"_qs;
    const QString system = QStringLiteral("You are Corvane.");
    // The tools get a conversation of their own, separate from those that send the requests below,
    // so making them uses up no placeholder number there.
    const QList<std::shared_ptr<agent::ReActTool>> tools = everyAgentTool(environment, conversation(system));
    ASSERT_EQ(tools.size(), agent::AgentToolSet::availableNames().size()) << "every tool is offered";
    std::vector<ToolDescriptor> descriptors;
    for (const auto& tool : tools) {
        descriptors.push_back({ tool->name(), tool->description(), tool->inputSchema(), {} });
    }
    // This iterator is used again far below for the SupportChat schema, so nothing may be added to
    // descriptors in between: a vector that grows can move its elements.
    const auto support = std::find_if(
        descriptors.begin(), descriptors.end(), [](const ToolDescriptor& d) { return d.name == u"SupportChat"; });
    ASSERT_NE(support, descriptors.end());

    {
        SCOPED_TRACE("native declarations");
        // The scripted answer is still the plain "ok", which selects no tool. The result is
        // therefore dropped, and only the request that was sent is examined.
        ToolCallingService native(conversation(system, true), descriptors);
        ASSERT_TRUE(native.usesNativeToolCalling());
        (void)awaitResult(native.selectToolWithParameters(usersWords, system, QString()));
        const nlohmann::json body = lastBody();
        // The expected declarations are built from the same descriptors by the program's own
        // converters. nlohmann::json keeps object keys sorted, so two equal values give equal
        // dumps, and any placeholder inside a description or schema would show up as a difference.
        const nlohmann::json declared
            = ToolFormatHelper::buildOpenAIFormat(JSONSchemaConverter::convertAll(descriptors));
        EXPECT_EQ(body["tools"].dump(), declared.dump());
        // The request asks for the types the tools read back.
        std::map<std::string, nlohmann::json> parameters;
        for (const nlohmann::json& tool : body["tools"]) {
            parameters[tool["function"]["name"].get<std::string>()] = tool["function"]["parameters"]["properties"];
        }
        // A tool missing from the request gives a null entry here, since the map's operator[]
        // creates one, so the comparison fails and does not throw.
        EXPECT_EQ(parameters["Calculator"]["expression"]["type"], "string");
        EXPECT_EQ(parameters["BrainFileReader"]["filePaths"]["type"], "array");
        EXPECT_EQ(parameters["WebSearch"]["siteFilter"]["type"], "string");
        EXPECT_EQ(textOf(body["messages"].back()["content"]).toStdString(),
            QString(u"Question: "_qs + redactedWords
                + u"\n\nSelect the appropriate tool and provide parameters to answer the question. If you have "
                  u"enough information to answer, respond without using a tool."_qs)
                .toStdString());
    }
    // The text road names each tool in turn, so each one's schema is asked for once.
    QStringList lines;
    for (const ToolDescriptor& tool : descriptors) {
        lines << u"- "_qs + tool.name + u": "_qs + tool.description;
    }
    for (const ToolDescriptor& tool : descriptors) {
        SCOPED_TRACE(tool.name.toStdString());
        // The handler takes its own copy of the name, because it runs only when a request arrives
        // and it stays registered after this round of the loop has ended.
        const std::string name = tool.name.toStdString();
        // One handler serves both steps and tells them apart by the words of the request. For
        // Calculator, the first request is answered with that name and the thought "ask it", and
        // the second, which contains "Generate JSON parameters", with the parameters. The last
        // round's handler stays in place for the rest of the test, where only the requests are
        // read.
        server.respond("POST", QStringLiteral("/v1/chat/completions"), [name](const test::RecordedRequest& request) {
            return test::ScriptedResponse::chatCompletion(request.body.contains("Generate JSON parameters")
                    ? R"({"question": "How?"})"
                    : R"({"thought": "ask it", "tool": ")" + name + R"(", "needsFinalAnswer": false})");
        });
        ToolCallingService text(conversation(system), descriptors, true);
        // The server's log still holds the earlier tools' requests, so this round's choice is at
        // index before and its request for parameters at before + 1.
        const std::size_t before = server.requests().size();
        const auto chosen = awaitResult(text.selectToolWithParameters(usersWords, system, QString()));
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->toolName, tool.name);
        const auto requests = server.requests();
        // This check is fatal because the two indexes below would otherwise read past the end of
        // the list.
        ASSERT_EQ(requests.size(), before + 2);
        EXPECT_EQ(lastMessageOf(requests[before]).toStdString(),
            QString(u"Question: "_qs + redactedWords + u"\n\nTools:\n"_qs + lines.join(u'\n')
                + u"\n\nResponse: {\"thought\": \"reasoning\", \"tool\": \"ToolName\", \"needsFinalAnswer\": "
                  u"false/true}"_qs)
                .toStdString());
        // The thought from the scripted first answer comes back here as "Reasoning: ask it", which
        // shows that the second request was built from the first one's answer. The schema must
        // match the tool's own text exactly, as a placeholder in it would change what the model is
        // asked to fill in.
        EXPECT_EQ(lastMessageOf(requests[before + 1]).toStdString(),
            QString(u"Generate JSON parameters for the "_qs + tool.name + u" tool.\n\nContext:\n- User Question: "_qs
                + redactedWords + u"\n- Reasoning: ask it\n\nTool Schema:\n"_qs + tool.inputSchema
                + u"\n\nGenerate the JSON parameters:"_qs)
                .toStdString());
    }

    // The agent's own text roads and the assistant's choice of action carry the lists in the
    // message: the user's words in them are all that changes.
    const QList<assistant::ActionID> actions
        = assistant::OfflineActionClassifier::candidates(u"create a brain and open the settings"_qs);
    // Without candidates the action prompt would list no actions, and its comparison below would
    // say nothing about them.
    ASSERT_FALSE(actions.isEmpty());
    const QList<std::pair<const char*, QString>> messages {
        { "agent's tool choice", agent::ReActPromptTemplates::toolSelectionPrompt(usersWords, tools, 3) },
        { "agent's parameters",
            agent::ReActPromptTemplates::parameterGenerationPrompt(
                usersWords, support->name, support->inputSchema, u"ask support"_qs, ActiveBrain(u"default"_qs)) },
        { "assistant's action choice", assistant::OfflineActionClassifier::prompt(usersWords, actions) },
    };
    for (const auto& [name, message] : messages) {
        SCOPED_TRACE(name);
        // Marks are removed before the user's words are replaced, which gives the text that should
        // arrive. Since the comparison is exact, it also covers the tool descriptions and schemas
        // inside the message.
        QString expected = programText::unmarked(message);
        expected.replace(usersWords, redactedWords);
        EXPECT_EQ(sent(system, message).second.toStdString(), expected.toStdString());
    }

    // And where they are the instructions themselves.
    const std::shared_ptr<const assistant::AssistantActionRegistry> registry
        = assistant::AssistantActionRegistry::standard(assistantActionList());
    const QList<std::pair<const char*, QString>> systems {
        { "agent's offline tool choice",
            agent::ReActPromptTemplates::offlineToolSelectionSystemPrompt(ActiveBrain(u"default"_qs), tools) },
        { "assistant's sorter",
            assistant::IntentSorter::systemPrompt(
                assistant::IntentSorter::catalog(*registry), assistant::IntentSorter::defaultSorterPromptTemplate()) },
        { "assistant's action choice", assistant::OfflineActionClassifier::systemPrompt() },
    };
    // The user's words are sent beside these texts only so that the request has something to
    // redact; their own redaction is compared above, and here just the system text is read.
    for (const auto& [name, instructions] : systems) {
        SCOPED_TRACE(name);
        const QString written = programText::unmarked(instructions);
        const QString sentSystem = sent(instructions, usersWords).first;
        EXPECT_EQ(sentSystem.left(written.size()).toStdString(), written.toStdString());
        const QString after = sentSystem.mid(written.size());
        EXPECT_TRUE(after.isEmpty() || after == u"\n\n"_qs + PIIRedactor::systemPromptAddition) << after.toStdString();
    }
}

// The agent's final answer carries a file the user named beside their question. The detector may miss a name in the
// file's sentence that it found in the question; the name is the conversation's all the same, and leaves as the one
// placeholder the question gave it.
TEST_F(ProgramTextRedactionTest, ANameTheQuestionGaveAPlaceholderLeavesAsItInTheFilesTheAgentRead)
{
    const QString question = QStringLiteral("What does Marta like to drink? /home/user/tea.txt");
    // The three contents put the name in different places: after a heading, as the first word, and
    // in capitals inside a title. The third is the reason for the search without regard to case
    // below.
    for (const QString& file : { QStringLiteral("Tea notes: Marta likes oolong."),
             QStringLiteral("Marta likes oolong."), QStringLiteral("TEA FOR MARTA\n\nOolong, no sugar.") }) {
        SCOPED_TRACE(file.toStdString());
        // Only the action and what it observed are set, as a finished file reading leaves them;
        // the observation repeats the path from the question and then gives the file's text.
        ReActAgentStep read;
        read.action = QStringLiteral("FileReader");
        read.observation = QStringLiteral("Content from /home/user/tea.txt:\n\n") + file;
        const QString prompt = agent::ReActPromptTemplates::finalAnswerPrompt(question, { read });
        const auto [sentSystem, sentMessage] = sent(QStringLiteral("You are Corvane."), prompt);

        EXPECT_FALSE(sentMessage.contains(u"Marta"_qs, Qt::CaseInsensitive)) << sentMessage.toStdString();
        // Two is one for the question and one for the file. A name missed in the file would give
        // one and leave "Marta" readable, while a name counted afresh there would give one and a
        // PERSON_2.
        EXPECT_EQ(sentMessage.count(u"PERSON_1"_qs), 2) << sentMessage.toStdString();
        EXPECT_FALSE(sentMessage.contains(u"PERSON_2"_qs)) << sentMessage.toStdString();
    }
}

} // namespace program_text_redaction_test
} // namespace corvane
