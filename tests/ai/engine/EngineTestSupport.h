/*
 * Supplies the engine tests with a working AIEngine whose surroundings are scripted. EngineFixture
 * saves keys, builds the provider factory and then the engine, so that requests go to a local
 * server; what the engine does to the desktop ends up in RecordingHost. A test sets the host's
 * input fields, the actions and the server's replies, runs the engine, and then reads the host's
 * lists and the JSON bodies that were sent. Small helpers supply a model preference, a completion
 * reply and a settable indexing lock.
 */
#pragma once

#include "ai/engine/AIEngine.h"
#include "ai/engine/BrainContext.h"
#include "ai/factory/AIProviderFactory.h"
#include "ai/factory/FeatureModelStorage.h"
#include "foundation/UserDefaults.h"
#include "platform/InMemorySecretStore.h"

#include "../ProviderTestSupport.h"
#include "testing/AsyncTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace corvane::test {

/// The shell's side as a recording: what would have been pasted, shown and opened.
class RecordingHost : public WritingHost
{
public:
    // One error window as it would have been shown; the windows are kept in the order they were
    // opened.
    struct ErrorWindow
    {
        QString title;
        QString message;
        QString image;
    };

    // What the front application holds.
    QString selection;
    // Returned as the front application's messages, separately from the selection.
    QString thread;
    QString app = QStringLiteral("com.example.mail");
    QString url;
    QString windowTitle = QStringLiteral("Draft");
    PasteType textType = PasteType::Html;

    // What the engine did.
    QStringList busyChanges;
    QStringList pasted;
    std::vector<ErrorWindow> errors;
    QStringList genericWindows;
    // Collects three kinds of window in one list, told apart by the prefix "presentation:",
    // "repurpose:" or "reply:", so a test can also check the order between them.
    QStringList opened;
    std::vector<ChatOpening> chats;
    std::vector<std::pair<QString, QString>> diffs;
    QStringList palettes;
    int pointerRecords = 0;

    // Each call is kept, even if the state does not change, so an expected list of "on" and "off"
    // also catches repeated or missing calls.
    void setBusy(bool busy) override { busyChanges << (busy ? QStringLiteral("on") : QStringLiteral("off")); }
    void recordPointer() override { ++pointerRecords; }
    void openGenericWindow(const QString& title, const QString& message) override
    {
        // Title and message are joined by a bar, and tests have to expect that form.
        genericWindows << title + u'|' + message;
    }
    void openErrorWindow(const QString& title, const QString& message, const QString& image) override
    {
        errors.push_back({ title, message, image });
    }
    void openPresentationWindow(const QString& title) override { opened << QStringLiteral("presentation:") + title; }
    void openRepurposeWindow(const QString& title, const QString& message) override
    {
        opened << QStringLiteral("repurpose:") + title + u'|' + message;
    }
    void openReplyEmailWindow(const QString& title, const QString& message) override
    {
        opened << QStringLiteral("reply:") + title + u'|' + message;
    }
    void openChat(const ChatOpening& opening) override { chats.push_back(opening); }
    // The middle argument is not recorded; a test sees the item's name and the text.
    void openSuperCommand(const QString& text, const QString&, const PaletteSnippetItem& item) override
    {
        palettes << item.name + u'|' + text;
    }
    void pasteIntoSource(const QString& text) override { pasted << text; }
    void offerDiff(const QString& original, const QString& changed) override { diffs.emplace_back(original, changed); }
    // A copy: QCoro moves from a named lvalue handed to co_return, which would empty the member.
    QCoro::Task<QString> captureSelection() override { co_return QString(selection); }
    QCoro::Task<CapturedSelection> captureSelectionOrFiles(std::function<void()>) override
    {
        // The member is copied into the result, so the selection is still there for the next
        // capture. The list of files stays empty and the callback is never called.
        co_return CapturedSelection { selection, {} };
    }
    PasteType capturedTextType() const override { return textType; }
    QString frontApplicationMessages() override { return thread; }
    QString activeWindowTitle() override { return windowTitle; }
    QString activeApp() const override { return app; }
    QCoro::Task<QString> readActiveUrl() override { co_return QString(url); }
    // Nothing to do, since the captures above finish without waiting for anything.
    void abandonCapture() override { }
};

/// An engine whose OpenAI and Groq services, and the OpenAI completions interface, are the scripted
/// server (each service at its own path, with its own saved key).
class EngineFixture : public ProviderFixtureBase
{
public:
    // Inline, so this header can be included by several test files without defining the constants
    // twice.
    static inline const QString chatPath = QStringLiteral("/v1/chat/completions");
    static inline const QString groqPath = QStringLiteral("/groq/chat/completions");
    static inline const QString completionsPath = QStringLiteral("/v1/completions");

    // The order counts: the keys are saved before the factory is built, and the factory must exist
    // before it is put into the engine's services. Saving, paths and server all rely on members of
    // the base class, which is constructed first.
    EngineFixture()
        : defaults(std::make_unique<UserDefaults>(dir.filePath(QStringLiteral("defaults.json"))))
    {
        saveKey(AIProviderEnum::openAI, QStringLiteral("sk-openai"));
        saveKey(AIProviderEnum::groq, QStringLiteral("sk-groq"));
        factory = std::make_shared<AIProviderFactory>(ProviderFactoryServices { environment, { &secrets, store.get() },
            { { AIProviderEnum::openAI, server.url(chatPath) }, { AIProviderEnum::groq, server.url(groqPath) } } });
        AIEngineServices services;
        services.providers = factory;
        services.synced = store.get();
        services.defaults = defaults.get();
        services.http = httpHandle;
        services.host = &host;
        services.language = &language;
        // Looks into `actions` at the time of the call, so a test may add actions after the engine
        // is built. An unknown title gives an action called "Utility" with otherwise default
        // settings.
        services.findAlgo = [this](const QString& title) {
            auto it = actions.find(title);
            return it != actions.end() ? it->second : WritingAction { QStringLiteral("Utility") };
        };
        services.completionEndpoints = { server.baseUrl(), server.url(QStringLiteral("/backend")) };
        services.secrets = &secrets;
        engine = std::make_unique<AIEngine>(services);
    }

    void saveKey(AIProviderEnum kind, const QString& key)
    {
        // The manager is a temporary helper; the key ends up in the secret store and the synced
        // store, which the factory is given as well. The save is a coroutine, so it is run to its
        // end here.
        ProviderMetaManager manager(ProviderMetaManager::defaultKey, &secrets, store.get());
        EXPECT_TRUE(async_test::awaitResult(
            manager.saveSelection(ProviderMeta { QString(), key }, aiProvider::rawValue(kind))));
    }

    void storeFeatureModel(const QString& feature, const ModelPreference& preference)
    {
        FeatureModelStorage(*store, defaults.get(), false).saveSelection(preference, feature);
    }

    /// The JSON body of the n-th request to a path.
    nlohmann::json sentBody(const QString& path, std::size_t index = 0) const
    {
        const auto requests = server.requestsTo("POST", path);
        // The failure is recorded without ending the test, and the null JSON returned lets
        // sentUserText and sentSystemText answer with an empty string instead of reading past the
        // end.
        if (requests.size() <= index) {
            ADD_FAILURE() << "no request " << index << " to " << path.toStdString();
            return {};
        }
        return nlohmann::json::parse(requests[index].body.constData());
    }

    /// The text of the last message of the n-th chat request to a path; a message sent as text
    /// blocks (one that carries a context block) gives their texts joined.
    QString sentUserText(const QString& path = chatPath, std::size_t index = 0) const
    {
        const nlohmann::json body = sentBody(path, index);
        if (!body.contains("messages") || body["messages"].empty()) {
            return {};
        }
        // A reference into `body`, which therefore has to stay alive as a named variable until the
        // text is read.
        const nlohmann::json& content = body["messages"].back()["content"];
        if (!content.is_array()) {
            return QString::fromStdString(content.get<std::string>());
        }
        QString joined;
        for (const nlohmann::json& block : content) {
            // A block without a text field adds nothing to the result.
            joined += QString::fromStdString(block.value("text", std::string()));
        }
        return joined;
    }

    QString sentSystemText(const QString& path = chatPath, std::size_t index = 0) const
    {
        const nlohmann::json body = sentBody(path, index);
        if (!body.contains("messages") || body["messages"].empty()) {
            return {};
        }
        // Takes the first message without looking at its role. Its content has to be a plain
        // string: unlike sentUserText this does not join blocks, and get() throws on an array.
        return QString::fromStdString(body["messages"].front()["content"].get<std::string>());
    }

    InMemorySecretStore secrets;
    std::unique_ptr<UserDefaults> defaults;
    RecordingHost host;
    std::map<QString, WritingAction> actions;
    std::shared_ptr<AIProviderFactory> factory;
    // Declared last, so it is destroyed before the stores, the host and the actions it reaches
    // through plain pointers and the captured `this`.
    std::unique_ptr<AIEngine> engine;
};

/// The indexing pipeline's lock as a test sets it.
class ScriptedIndexing : public IndexingLock
{
public:
    IndexingActivity activity;
    // Returns a copy, so code that waits for the lock has to ask again to notice a change made by
    // the test.
    IndexingActivity current() const override { return activity; }
};

inline ModelPreference openAI(const QString& model = QStringLiteral("gpt-4o"))
{
    return ModelPreference { QStringLiteral("OpenAI"), model };
}

// The text is placed in the JSON unescaped: a quote, a backslash or a line break in it has to be
// passed already escaped, or the reply will not parse.
inline QByteArray completionReply(const QString& text)
{
    return QByteArrayLiteral(
               R"({"id":"cmpl-1","object":"text_completion","created":1,"model":"gpt-3.5-turbo-instruct","choices":[{"text":")")
        + text.toUtf8() + QByteArrayLiteral(R"(","index":0,"finish_reason":"stop"}]})");
}

} // namespace corvane::test
