// A tone the user saved, picked in the classic chat's Tone menu, in the program as main() composes it with
// redaction on: the question's request carries the tone's samples with their people as placeholders, the
// chat's system prompt and the tone's instruction around the samples as the program wrote them, and the
// answer shows the names again.
#include "program/Program.h"

#include "MainWindowSteps.h"
#include "ProgramOverHome.h"
#include "StatusMenuSteps.h"

#include "app/AppDelegate.h"
#include "chat/ChatThreadOps.h"
#include "chat/ChatThreads.h"
#include "chat/ViewModel.h"
#include "redaction/RedactionSettings.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"
#include "ui/chat/composer/ChatInputView.h"
#include "ui/chat/composer/ComposerToolbar.h"
#include "ui/chat/composer/ExpandableTaggableEditor.h"
#include "ui/chat/composer/TokenTextView.h"
#include "ui/chat/render/MessageListView.h"
#include "ui/chat/render/MessageRowView.h"
#include "ui/chat/screen/ChatTitleBar.h"
#include "ui/classic/SettingsView.h"
#include "ui/classic/ToneView.h"
#include "ui/kit/SubmitButtonView.h"
#include "ui/kit/TextFields.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace corvane::ui::chat_tone_redaction_test {

using async_test::processEventsUntil;
using main_window_steps::visibleIn;

const QString chatPath = QStringLiteral("/v1/chat/completions");
const QString toneTitle = QStringLiteral("In my voice");
// Long enough for the classic settings, which take samples of 121 to 240 characters.
const QString sample = QStringLiteral("Thanks again for your patience with the lease. As agreed on the phone, Margaret "
                                      "Holloway will bring the signed contract on Friday morning, keys included.");
const QString secondSample = QStringLiteral(
    "Just a quick note to say the boiler was serviced this week and the invoice is attached. Let me know if anything "
    "else needs doing.");
const QString question = QStringLiteral("Should I call Desmond Achterberg before the signing?");

/// The placeholder `frame` (a pattern with one group) gives a person in `text`; empty when it does not match.
QString placeholderIn(const QString& text, const QString& frame)
{
    return QRegularExpression(frame).match(text).captured(1);
}

/// The user's own server: the chat's answer, streamed, names by their placeholders the person the question
/// asks about and the one the tone's sample names; the program's other requests get an empty list.
void serveModel(test::ScriptedServer& server)
{
    server.on("GET", QStringLiteral("/v1/models"),
        test::ScriptedResponse::json(R"({"object":"list","data":[{"id":"own-model","object":"model"}]})"));
    server.respond("POST", chatPath, [](const test::RecordedRequest& request) {
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        if (!body.is_object() || !body.value("stream", false)) {
            return test::ScriptedResponse::chatCompletion("[]");
        }
        const QString sent = QString::fromUtf8(request.body);
        const QString asked = placeholderIn(sent, QStringLiteral("Should I call (PERSON_\\d+) before"));
        const QString signer = placeholderIn(sent, QStringLiteral("on the phone, (PERSON_\\d+) will bring"));
        const std::string answer = "Call " + asked.toStdString() + " first; " + signer.toStdString() + " brings it.";
        nlohmann::json delta = { { "id", "x" }, { "object", "chat.completion.chunk" },
            { "choices", { { { "index", 0 }, { "delta", { { "content", answer } } } } } } };
        return test::ScriptedResponse::eventStream(
            { "data: " + QByteArray::fromStdString(delta.dump()) + "\n\n", "data: [DONE]\n\n" });
    });
}

class ChatToneRedactionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        ASSERT_NE(application, nullptr);
        serveModel(server);
        AppEnvironment environment = program_over_home::environment(home, doubles.services, server.baseUrl());
        environment.defaults->setValue(
            QStringLiteral("dynamicAIModelCatalogueURL"), server.url(QStringLiteral("/catalogue.json")));
        // The classic status menu, which leads to the classic settings and chat.
        environment.defaults->setValue(QStringLiteral("Modern"), false);
        ASSERT_NO_FATAL_FAILURE(
            main_window_steps::chooseOwnServerForChat(environment, server.baseUrl(), QStringLiteral("own-model")));
        environment.redactionSettings->setEnabled(true);
        shell = std::make_unique<Program>(*application, std::move(environment));
        QSignalSpy launched(&shell->delegate(), &AppDelegate::didFinishLaunching);
        QSignalSpy jobs(&shell->delegate(), &AppDelegate::launchJobsFinished);
        shell->shell().start();
        ASSERT_TRUE(processEventsUntil([&] { return launched.count() > 0 && jobs.count() > 0; }));
        ASSERT_NE(shell->shell().statusBar(), nullptr);
    }

    void TearDown() override
    {
        program_over_home::waitForQuietSecrets(*doubles.secrets);
        shell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void triggerMenu(const QStringList& path) { status_menu_steps::trigger(*shell->shell().statusBar(), path); }

    /// Saves the tone `toneTitle` with `sample` in the classic settings' Tones tab, as the user writes it.
    void saveToneInTheSettings()
    {
        triggerMenu({ QStringLiteral("Classic Settings") });
        QWidget* window = shell->shell().windows().window(QStringLiteral("preferencesWindow"));
        ASSERT_TRUE(window && QTest::qWaitForWindowExposed(window));
        auto* settings = window->findChild<SettingsView*>();
        ASSERT_NE(settings, nullptr);
        QTabBar* bar = settings->tabBar();
        int tab = -1;
        for (int index = 0; index < bar->count(); ++index) {
            tab = bar->tabText(index) == u"Tones" ? index : tab;
        }
        ASSERT_GE(tab, 0);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        auto* tones = settings->findChild<ToneView*>();
        ASSERT_TRUE(tones && tones->isVisible());
        QTest::mouseClick(tones->addButton(), Qt::LeftButton);
        tones->titleField()->selectAll();
        QTest::keyClicks(tones->titleField(), toneTitle);
        ASSERT_EQ(tones->exampleEditors().size(), 2);
        tones->exampleEditors().at(0)->editor()->setPlainText(sample);
        tones->exampleEditors().at(1)->editor()->setPlainText(secondSample);
        QTest::mouseClick(tones->saveButton(), Qt::LeftButton);
        const auto saved = [&] {
            const Result<QList<ToneItem>> stored = shell->delegate().stores().main().viewContext().fetch<ToneItem>();
            return stored.ok() && std::any_of(stored->begin(), stored->end(), [](const ToneItem& tone) {
                return tone.title == toneTitle && tone.examples && tone.examples->contains(sample);
            });
        };
        ASSERT_TRUE(processEventsUntil(saved)) << "the tone was not saved";
        window->close();
    }

    /// Opens the classic chat on a new thread; the window once shown.
    QWidget* openClassicChat()
    {
        EXPECT_TRUE(shell->delegate().chatThreads().ops().startNewChat().ok());
        triggerMenu({ QStringLiteral("Classic Chat") });
        QWidget* window = shell->shell().windows().window(QStringLiteral("classicChatWindow"));
        EXPECT_TRUE(window && QTest::qWaitForWindowExposed(window));
        return window;
    }

    /// Picks `tone` in the title bar's Tone menu of `window`.
    void pickTone(QWidget* window, const QString& tone)
    {
        auto* bar = window->findChild<ChatTitleBar*>();
        ASSERT_NE(bar, nullptr);
        Q_EMIT bar->settingsMenu()->aboutToShow();
        QMenu* tones = bar->settingsMenu()->findChild<QMenu*>(QStringLiteral("toneMenu"));
        ASSERT_NE(tones, nullptr);
        QAction* entry = nullptr;
        for (QAction* action : tones->actions()) {
            entry = action->text() == tone ? action : entry;
        }
        ASSERT_NE(entry, nullptr) << "the Tone menu does not offer " << tone.toStdString();
        entry->trigger();
        ASSERT_EQ(shell->delegate().chatSession().session().currentTone, tone);
    }

    /// Types `text` into the composer of `window`, sends it with Return and waits for the answer.
    void ask(QWidget* window, const QString& text)
    {
        QPointer<ChatInputView> composer;
        ASSERT_TRUE(processEventsUntil([&] { return (composer = visibleIn<ChatInputView>(window)); }));
        QPointer<TokenTextView> editor = composer->editor()->textView();
        window->activateWindow();
        QTest::mouseClick(editor->viewport(), Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return editor && QApplication::focusWidget() == editor; }));
        QTest::keyClicks(editor, text);
        ASSERT_TRUE(processEventsUntil([&] {
            return composer && composer->toolbar()->shownAction() == chat::ChatInputModel::ActionButton::Send;
        }));
        QTest::keyClick(editor, Qt::Key_Return);
        chat::ViewModel& session = shell->delegate().chatSession();
        ASSERT_TRUE(processEventsUntil([&] {
            return !session.messages().isEmpty() && !session.hasActiveStreaming()
                && (!session.messages().last().responseText.isEmpty()
                    || session.messages().last().responseError.has_value());
        }));
    }

    /// The streamed request that asked the question, as it left; null when none did.
    std::optional<nlohmann::json> questionRequest() const
    {
        for (const test::RecordedRequest& request : server.requestsTo("POST", chatPath)) {
            const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
            if (body.is_object() && body.value("stream", false)) {
                return body;
            }
        }
        return std::nullopt;
    }

    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    std::unique_ptr<Program> shell;
};

TEST_F(ChatToneRedactionTest, ASavedTonePickedInTheChatSendsItsSamplesRedactedInsideTheProgramsWords)
{
    ASSERT_NO_FATAL_FAILURE(saveToneInTheSettings());
    QWidget* window = openClassicChat();
    ASSERT_NE(window, nullptr);
    ASSERT_NO_FATAL_FAILURE(pickTone(window, toneTitle));
    const QString systemPrompt = shell->delegate().chatSession().session().currentSystemMessage;
    ASSERT_FALSE(systemPrompt.isEmpty());
    ASSERT_NO_FATAL_FAILURE(ask(window, question));

    const std::optional<nlohmann::json> body = questionRequest();
    ASSERT_TRUE(body) << "the question was never sent";
    const std::string wire = body->dump();
    EXPECT_EQ(wire.find("Holloway"), std::string::npos) << wire;
    EXPECT_EQ(wire.find("Achterberg"), std::string::npos) << wire;
    const nlohmann::json& messages = body->at("messages");
    const QString system = QString::fromStdString(messages.front().at("content").get<std::string>());
    // The chat's prompt, the tone's instruction and its labels as written; only the sample's person replaced.
    QString tone = QRegularExpression::escape(QStringLiteral(
        "Given the following sample text, please analyze and identify its distinctive stylistic elements in terms of "
        "tone, vocabulary, sentence structure, rhetorical devices, and pacing. Then use it rewrite the given input. Do "
        "not include any other messages or analytical information.\n# Sample Text Follows\n"
        "Example 1 :Thanks again for your patience with the lease. As agreed on the phone, {person} will bring the "
        "signed contract on Friday morning, keys included.\nExample 2 :Just a quick note to say the boiler was "
        "serviced this week and the invoice is attached. Let me know if anything else needs doing.\n\n"
        "# Sample Text Ends\n"));
    tone.replace(QRegularExpression::escape(u"{person}"_qs), u"PERSON_\\d+"_qs);
    // The instruction about placeholders follows the prompt, then the tone, each whole.
    EXPECT_TRUE(QRegularExpression(u"^"_qs + QRegularExpression::escape(systemPrompt)
        + u"\n\nYou are analyzing documents [^\n]+ placeholders\\."_qs + tone + u'$')
                    .match(system)
                    .hasMatch())
        << system.toStdString();
    const QString asked = QString::fromStdString(messages.back().at("content").get<std::string>());
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^Should I call PERSON_\\d+ before the signing\\?$")).match(asked).hasMatch())
        << asked.toStdString();

    // The answer names both people by their placeholders; the chat shows their names.
    const QString shown = QStringLiteral("Call Desmond Achterberg first; Margaret Holloway brings it.");
    EXPECT_EQ(shell->delegate().chatSession().messages().last().responseText.toStdString(), shown.toStdString());
    MessageListView* turns = visibleIn<MessageListView>(window);
    ASSERT_NE(turns, nullptr);
    ASSERT_TRUE(processEventsUntil([&] {
        const QList<MessageRowView*> rows = turns->rows();
        return !rows.isEmpty() && rows.last()->lastProcessedContent().contains(shown);
    })) << "the chat does not show the answer with the names";
}

} // namespace corvane::ui::chat_tone_redaction_test
