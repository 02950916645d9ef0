#include "DesktopSession.h"

#include "ai/factory/FeatureModelStorage.h"
#include "ai/provider/DynamicAIVM.h"
#include "ai/provider/ProviderMetaManager.h"
#include "app/AppDelegate.h"
#include "desktop/HotKeys.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UserDefaults.h"
#include "platform/Automation.h"
#include "platform/Clipboard.h"
#include "platform/SyntheticKeys.h"
#include "platform/desktop/AccessibilityAtspi.h"
#include "platform/desktop/SystemClipboard.h"
#include "platform/desktop/X11HotKeys.h"
#include "redaction/RedactionSettings.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"
#include "ui/prefs/ShortcutRecorder.h"
#include "ui/shell/ProgramOverHome.h"
#include "ui/shell/SettingsToneShortcuts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeySequenceEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace corvane::desktop {
namespace {

const QString answer = QStringLiteral("A swift auburn fox");

/// The user's own OpenAI-compatible server: every chat request gets `answer`, whole or streamed.
void serveAnswer(test::ScriptedServer& server)
{
    server.on("GET", QStringLiteral("/v1/models"),
        test::ScriptedResponse::json(R"({"object":"list","data":[{"id":"local-model","object":"model"}]})"));
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        if (!(body.is_object() && body.value("stream", false))) {
            const nlohmann::json reply = { { "id", "x" }, { "object", "chat.completion" },
                { "choices",
                    { { { "index", 0 }, { "finish_reason", "stop" },
                        { "message", { { "role", "assistant" }, { "content", answer.toStdString() } } } } } } };
            return test::ScriptedResponse::json(QByteArray::fromStdString(reply.dump()));
        }
        const nlohmann::json delta = { { "id", "x" }, { "object", "chat.completion.chunk" },
            { "choices", { { { "index", 0 }, { "delta", { { "content", answer.toStdString() } } } } } } };
        std::vector<QByteArray> chunks { "data: " + QByteArray::fromStdString(delta.dump()) + "\n\n",
            "data: [DONE]\n\n" };
        return test::ScriptedResponse::eventStream(std::move(chunks), std::chrono::milliseconds(10));
    });
}

/// The program as `main()` composes it, on the session's desktop (its clipboard, global keys, synthetic keys and
/// windows), with the AI service at a scripted server and the rest of the platform (keyring, alerts, notifications)
/// as doubles; the user's own server saved as "Custom AI" and chosen for grammar fixes.
void composeOnTheSession(const QTemporaryDir& home, const test::ScriptedServer& server, TestPlatformServices& doubles,
    std::shared_ptr<SystemClipboard>& clipboard, std::optional<AppEnvironment>& composed)
{
    PlatformServices platform = doubles.services;
    clipboard = std::make_shared<SystemClipboard>();
    platform.clipboard = clipboard;
    platform.hotKeys = createGlobalHotKeys();
    AppEnvironment::Machine machine = ui::program_over_home::machine(home, platform, server.baseUrl());
    machine.syntheticKeys = createSyntheticKeys();
    machine.accessibility = createDesktopAccessibility(clipboard.get());
    machine.windowSystem = createWindowSystem();
    machine.defaults->setValue(DynamicAIVM::addressKey, server.url(QStringLiteral("/catalogue")).toString());
    AppEnvironment environment = AppEnvironment::compose(std::move(machine));

    ProviderMetaManager connections(
        ProviderMetaManager::defaultKey, environment.platform.secrets.get(), environment.synced.get());
    ASSERT_TRUE(async_test::awaitResult(
        connections.saveSelection(ProviderMeta { server.baseUrl().toString(), QStringLiteral("local-key") },
            aiProvider::rawValue(AIProviderEnum::lmStudio))));
    FeatureModelStorage(*environment.synced, environment.defaults.get(), false)
        .saveSelection(
            ModelPreference { aiProvider::rawValue(AIProviderEnum::lmStudio), QStringLiteral("local-model") },
            QStringLiteral("accuracyGrammar"));
    composed.emplace(std::move(environment));
}

// Fix grammar in the program on the session's desktop (see `composeOnTheSession`) over a selection of the other
// application.
TEST(WritingDesktop, TheAnswerReplacesTheSelectionInTheOtherApplicationAndTheClipboardComesBack)
{
    Peer& peer = Peer::instance();
    test::ScriptedServer server;
    serveAnswer(server);
    QTemporaryDir home;
    TestPlatformServices doubles = makeTestPlatformServices();
    std::shared_ptr<SystemClipboard> clipboard;
    std::optional<AppEnvironment> environment;
    ASSERT_NO_FATAL_FAILURE(composeOnTheSession(home, server, doubles, clipboard, environment));

    AppDelegate delegate(std::move(*environment));
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(delegate.hotKeys().isGrabbed(QStringLiteral("hotKeyGrammar")));

    const QString ownWords = QStringLiteral("The user's own words");
    ASSERT_TRUE(clipboard->setText(ownWords));
    ASSERT_TRUE(peer.focus(QStringLiteral("notes")));
    peer.dragAcross(QStringLiteral("notes"));
    const QString selected = peer.ask(QStringLiteral("selection notes"));
    ASSERT_FALSE(selected.isEmpty());
    QString expected = Peer::notesText;
    expected.replace(expected.indexOf(selected), selected.size(), answer);

    // The other application takes the answer from this process's clipboard while this process
    // runs its event loop, so the peer is asked only once the paste is over: once the answer went
    // onto the clipboard and the user's words came back.
    QStringList onClipboard;
    QObject receiver;
    QObject::connect(clipboard.get(), &Clipboard::changed, &receiver, [&](ClipboardMode mode) {
        if (mode == ClipboardMode::Clipboard) {
            onClipboard.append(clipboard->text());
        }
    });
    // Fix grammar: Ctrl+Super+G.
    x11::chord({ "Control_L", "Super_L", "g" });
    EXPECT_TRUE(waitUntil([&] { return onClipboard.contains(answer) && clipboard->text() == ownWords; }, 20000))
        << onClipboard.join(u'|').toStdString();
    EXPECT_EQ(peer.ask(QStringLiteral("text notes")), expected);

    const std::vector<test::RecordedRequest> asked = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.front().body.contains(selected.toUtf8()));
}

// Fix grammar with redaction on, over a sentence of the other application that names one person in full, by the
// surname alone and by the given name alone: the request names nobody, and the model's answer, which repeats the
// sentence as it was sent, is pasted back as the user typed it.
TEST(WritingDesktop, APastedBackAnswerNamesEachPersonAsTheUserTypedThem)
{
    Peer& peer = Peer::instance();
    const QString typed = QStringLiteral("Anna Kowalczyk met Piotr Nowak on Monday; Kowalczyk sent Anna the draft.");
    test::ScriptedServer server;
    server.on("GET", QStringLiteral("/v1/models"),
        test::ScriptedResponse::json(R"({"object":"list","data":[{"id":"local-model","object":"model"}]})"));
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
        // The model gives the sentence back as it reads it, placeholders and all.
        static const QRegularExpression sentence(
            QStringLiteral("\\S+ met \\S+ on Monday; \\S+ sent \\S+ the draft\\."));
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        QString asked;
        for (const nlohmann::json& message :
            body.is_object() ? body.value("messages", nlohmann::json::array()) : nlohmann::json::array()) {
            if (message.contains("content") && message["content"].is_string()) {
                asked += QString::fromStdString(message["content"].get<std::string>()) + u'\n';
            }
        }
        return test::ScriptedResponse::chatAnswer(request, sentence.match(asked).captured().toStdString());
    });
    QTemporaryDir home;
    TestPlatformServices doubles = makeTestPlatformServices();
    std::shared_ptr<SystemClipboard> clipboard;
    std::optional<AppEnvironment> environment;
    ASSERT_NO_FATAL_FAILURE(composeOnTheSession(home, server, doubles, clipboard, environment));
    environment->redactionSettings->setEnabled(true);

    AppDelegate delegate(std::move(*environment));
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(delegate.hotKeys().isGrabbed(QStringLiteral("hotKeyGrammar")));

    const QString ownWords = QStringLiteral("The user's own words");
    ASSERT_TRUE(clipboard->setText(ownWords));
    ASSERT_EQ(peer.ask(QStringLiteral("setText notes ") + typed), QStringLiteral("ok"));
    const auto restore = qScopeGuard([&peer] { peer.ask(QStringLiteral("setText notes ") + Peer::notesText); });
    ASSERT_TRUE(peer.focus(QStringLiteral("notes")));
    ASSERT_EQ(peer.ask(QStringLiteral("select notes 0 %1").arg(typed.size())), QStringLiteral("ok"));
    ASSERT_EQ(peer.ask(QStringLiteral("selection notes")), typed);
    const QImage before = x11::grabScreen();

    // As in the walk above, the peer is asked once the answer went onto the clipboard and the user's words came back:
    // the answer is what the clipboard held after the request left (the selection was copied before it).
    const auto asked = [&server] {
        return server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
    };
    QStringList answers;
    QObject receiver;
    QObject::connect(clipboard.get(), &Clipboard::changed, &receiver, [&](ClipboardMode mode) {
        if (mode == ClipboardMode::Clipboard && !asked().empty() && clipboard->text() != ownWords) {
            answers.append(clipboard->text());
        }
    });
    // Fix grammar: Ctrl+Super+G.
    x11::chord({ "Control_L", "Super_L", "g" });
    EXPECT_TRUE(waitUntil([&] { return !answers.isEmpty() && clipboard->text() == ownWords; }, 20000))
        << answers.join(u'|').toStdString();
    ASSERT_EQ(answers.size(), 1) << answers.join(u'|').toStdString();
    EXPECT_EQ(answers.front().toStdString(), typed.toStdString());
    const QString pasted = peer.ask(QStringLiteral("text notes"));
    const QImage after = x11::grabScreen();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    EXPECT_TRUE(before.save(folder + QStringLiteral("/desktop-paste-back-selected.png")));
    EXPECT_TRUE(after.save(folder + QStringLiteral("/desktop-paste-back-pasted.png")));

    EXPECT_EQ(pasted.toStdString(), typed.toStdString());
    ASSERT_FALSE(asked().empty());
    for (const char* name : { "Anna", "Kowalczyk", "Piotr", "Nowak" }) {
        EXPECT_FALSE(asked().back().body.contains(name)) << name << " left: " << asked().back().body.toStdString();
    }
}

// A chord the user records in a shortcut field of the settings, pressed on the session's keyboard:
// what is stored and grabbed is what was pressed (Alt stays Alt, never Super), and pressing it in
// another application runs the shortcut.
TEST(WritingDesktop, AChordRecordedOnTheKeyboardIsTheOneStoredAndItFires)
{
    QTemporaryDir home;
    auto settings = std::make_shared<UserDefaults>(home.filePath(QStringLiteral("defaults.json")));
    std::shared_ptr<GlobalHotKeys> grabs = createGlobalHotKeys();
    ASSERT_TRUE(grabs->isAvailable());
    HotKeys keys(grabs, settings);
    int fired = 0;
    keys.setHandler(shortcuts::hotKeyGrammar, [&fired] { ++fired; });
    ASSERT_TRUE(keys.isGrabbed(shortcuts::hotKeyGrammar.name));
    SettingsToneShortcuts stored(*settings, grabs);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Shortcuts"));
    auto* column = new QVBoxLayout(&window);
    auto* recorder = new ui::ShortcutRecorder(stored, shortcuts::hotKeyGrammar.name, &window);
    column->addWidget(recorder);
    window.resize(320, 80);
    window.show();
    window.activateWindow();
    recorder->field()->setFocus();
    ASSERT_TRUE(waitUntil([&] { return window.isActiveWindow() && recorder->field()->hasFocus(); }))
        << "the window manager gave the settings no focus";

    x11::chord({ "Control_L", "Alt_L", "g" });
    const QKeyCombination pressed(Qt::ControlModifier | Qt::AltModifier, Qt::Key_G);
    ASSERT_TRUE(waitUntil([&] { return shortcuts::hotKeyGrammar.current(*settings) == pressed; }))
        << "stored "
        << QKeySequence(shortcuts::hotKeyGrammar.current(*settings).value_or(QKeyCombination()))
               .toString()
               .toStdString();
    EXPECT_EQ(recorder->field()->keySequence(), QKeySequence(pressed)) << "the field shows what was stored";
    EXPECT_TRUE(keys.isGrabbed(shortcuts::hotKeyGrammar.name));

    // In the other application the recorded chord runs the shortcut; the old one no longer does.
    ASSERT_TRUE(Peer::instance().focus(QStringLiteral("notes")));
    x11::chord({ "Control_L", "Super_L", "g" });
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(fired, 0) << "the default chord still fires";
    x11::chord({ "Control_L", "Alt_L", "g" });
    EXPECT_TRUE(waitUntil([&] { return fired == 1; })) << "the recorded chord never fired";
}

} // namespace
} // namespace corvane::desktop
