#pragma once

#include "program/Program.h"
#include "ui/shell/AlertPresenter.h"
#include "ui/shell/OnboardingWindowOpening.h"
#include "ui/shell/PaletteOpening.h"
#include "ui/shell/StatusBarController.h"
#include "ui/shell/WindowSlots.h"

#include "MainWindowSteps.h"
#include "ProgramOverHome.h"
#include "ai/engine/WritingHost.h"
#include "ai/factory/FeatureModelStorage.h"
#include "ai/offline/OfflineModelCatalogue.h"
#include "ai/offline/OfflineRuntime.h"
#include "ai/offline/TinyGgufModel.h"
#include "ai/provider/ProviderMetaManager.h"
#include "app/AppDelegate.h"
#include "brain/BrainItemHub.h"
#include "brain/BrainViewModel.h"
#include "brain/DemoSupportBrain.h"
#include "brain/indexing/IndexingHub.h"
#include "chat/MessageRow.h"
#include "chat/ViewModel.h"
#include "foundation/PinnedDownload.h"
#include "onboarding/OnboardingDemoChat.h"
#include "onboarding/OnboardingState.h"
#include "onboarding/Testimonials.h"
#include "platform/AccessibilityDouble.h"
#include "platform/AlertService.h"
#include "platform/desktop/PlatformServices.h"
#include "process/Notifications.h"
#include "redaction/DataSensitivity.h"
#include "redaction/RedactionSettings.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"
#include "testing/ServedFile.h"
#include "testing/ViewChecks.h"
#include "ui/brain/sources/AddSourcesSheet.h"
#include "ui/brain/sources/AddWebViewNewUI.h"
#include "ui/chat/ChatListLumenoView.h"
#include "ui/kit/FocusRing.h"
#include "ui/kit/TextFields.h"
#include "ui/main/LumenoMainView.h"
#include "ui/onboarding/BoardingChoicePages.h"
#include "ui/onboarding/BoardingClosingPages.h"
#include "ui/onboarding/BoardingModelPages.h"
#include "ui/onboarding/BoardingNewDesignNF.h"
#include "ui/onboarding/BoardingTestimonialsNF.h"
#include "ui/onboarding/BoardingUserRoleNF.h"
#include "ui/onboarding/BoardingWelcomPageNF.h"
#include "ui/onboarding/brain/BoardingAskBrainNF.h"
#include "ui/onboarding/brain/BoardingSeeInActionNF.h"
#include "ui/onboarding/brain/BoardingTryWithFileNF.h"
#include "ui/onboarding/brain/BoardingcreateBrainView.h"
#include "ui/onboarding/brain/BrainDemoParts.h"
#include "ui/onboarding/classic/ClassicOnboardingViews.h"
#include "ui/onboarding/kit/BoardingButtons.h"
#include "ui/onboarding/kit/EngineAccent.h"
#include "ui/onboarding/kit/OnboardingKit.h"
#include "ui/palette/SuperCommandNewView.h"
#include "ui/prefs/AIProviderPane.h"
#include "ui/theme/CorvaneTheme.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <atomic>
#include <functional>
#include <memory>

namespace corvane::ui {
namespace ui_shell_onboarding_window_test {

using async_test::processEventsUntil;
using namespace corvane::ui::onboarding;

inline QString onboardingArtifact(const QString& name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts/onboarding");
    QDir().mkpath(folder);
    return folder + u'/' + name;
}

/// The program over a temporary home, the platform doubles, and the maker's testimonials served by
/// the scripted server.
class OnboardingWindowTest : public ::testing::Test
{
protected:
    OnboardingWindowTest()
        : doubles(makeTestPlatformServices())
    {
        server.on("GET", QStringLiteral("/Testimonials.json"),
            test::ScriptedResponse::json(R"([{"roleId": "Writer", "text": "Drafts in half the time.",
                "author": "Wes Okafor", "title": "Novelist", "location": "Lagos", "rating": 5}])"));
    }

    AppEnvironment environment()
    {
        AppEnvironment e = program_over_home::environment(home, doubles.services, server.baseUrl());
        e.defaults->setValue(corvane::onboarding::testimonialsHostKey, server.baseUrl().toString());
        return e;
    }

    /// The program on a computer with the processor runtime plug-in installed, where the
    /// onboarding starts in private mode.
    /// With `alerts`, the program asks its questions there instead of the platform's double.
    AppEnvironment environmentWithRuntime(
        std::optional<std::vector<OfflineModel>> models = std::nullopt, std::shared_ptr<AlertService> alerts = nullptr)
    {
        AppEnvironment::Machine machine = program_over_home::machine(home, doubles.services, server.baseUrl());
        machine.offlineModels = std::move(models);
        if (alerts) {
            machine.platform.alerts = std::move(alerts);
        }
        machine.offlinePluginPaths = { QStringLiteral(CORVANE_LLAMA_RUNTIME) };
        machine.deviceFacts = [] {
            return DeviceFacts { QStringLiteral("x86_64"),
                QStringLiteral("model name\t: Test CPU 9000\nflags\t\t: fpu sse2 avx avx2 fma\n"),
                QStringLiteral("MemTotal:       16777216 kB\n"), QStringLiteral("6.1.0-test") };
        };
        AppEnvironment e = AppEnvironment::compose(std::move(machine));
        e.defaults->setValue(corvane::onboarding::testimonialsHostKey, server.baseUrl().toString());
        return e;
    }

    /// Lists the balanced card's model as a tiny GGUF file at "/tiny.gguf" of the scripted server
    /// (what the server answers there is the test's); the file's bytes in `bytes`, the model as
    /// listed in `listed`.
    void listTinyBalancedModel(OfflineRuntime& runtime, QByteArray& bytes, OfflineModel& listed)
    {
        ASSERT_TRUE(runtime.runtime.isAvailable());
        QTemporaryDir made;
        const QString written = made.filePath(QStringLiteral("tiny.gguf"));
        // Room for the brain chat's prompt: its sources' text in the tiny vocabulary's pieces.
        test::TinyModelShape shape;
        shape.contextLength = 8192;
        ASSERT_TRUE(test::writeTinyChatModel(written, shape));
        QFile source(written);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        bytes = source.readAll();
        std::vector<OfflineModel> models = runtime.catalogue.models(OfflineModelType::chat);
        const auto balanced = std::find_if(
            models.begin(), models.end(), [](const OfflineModel& m) { return m.id == QStringLiteral("qwen3.5:2b"); });
        ASSERT_NE(balanced, models.end());
        balanced->modelFileName = QStringLiteral("tiny.gguf");
        balanced->modelDownloadURL = server.url(QStringLiteral("/tiny.gguf")).toString();
        balanced->modelSha256
            = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
        balanced->fileSizeBytes = bytes.size();
        balanced->memoryUsageMB = 64;
        balanced->contextWindow = shape.contextLength;
        balanced->maxTokens = 32;
        balanced->isMLXModel = true;
        listed = *balanced;
        runtime.catalogue.setModels(models);
    }

    /// The model file as the server sends it.
    static test::ScriptedResponse modelFile(const QByteArray& bytes)
    {
        return test::ScriptedResponse { 200,
            { { "Content-Type", "application/octet-stream" }, { "Content-Length", QByteArray::number(bytes.size()) } },
            bytes };
    }

    /// From the privacy page with private mode chosen, through the device check and the choice of
    /// the balanced card to its install: the download page, or null when a step did not come.
    BoardingLocalModelDownloadNF* installBalancedModelFrom(Program& shell, BoardingPrivacyModeNF* privacy)
    {
        clickWhenReady(privacy->continueButton());
        auto* device = reach<BoardingDeviceCheckNF>(shell);
        if (!device) {
            return nullptr;
        }
        clickWhenReady(device->chooseButton());
        auto* choice = reach<BoardingLocalModelChoiceNF>(shell);
        const qsizetype card = choice ? choice->cardModelIds().indexOf(QStringLiteral("qwen3.5:2b")) : -1;
        if (card < 0) {
            return nullptr;
        }
        clickWhenReady(choice->cards().at(card));
        clickWhenReady(choice->installButton());
        return reach<BoardingLocalModelDownloadNF>(shell);
    }

    /// From a brain made of the first sample document, past the try-with-file card, private mode
    /// chosen and the balanced card's model installed: the download page, or null when a step did
    /// not come.
    BoardingLocalModelDownloadNF* privateInstallWithExampleFile(Program& shell)
    {
        auto* create = createPageWithExampleFile(shell);
        if (!create) {
            return nullptr;
        }
        clickWhenReady(create->createButton());
        auto* tryFile = reach<BoardingTryWithFileNF>(shell);
        if (!tryFile) {
            return nullptr;
        }
        clickWhenReady(tryFile->skipButton());
        auto* privacy = reach<BoardingPrivacyModeNF>(shell);
        if (!privacy) {
            return nullptr;
        }
        clickWhenReady(privacy->card(corvane::onboarding::OnboardingPrivacyMode::privateMode));
        return installBalancedModelFrom(shell, privacy);
    }

    /// The streamed answer of the user's server, in two pieces.
    static std::vector<QByteArray> answerChunks()
    {
        std::vector<QByteArray> chunks;
        for (const char* piece : { "Every answer ", "cites its file." }) {
            nlohmann::json delta = { { "id", "x" }, { "object", "chat.completion.chunk" },
                { "choices", { { { "index", 0 }, { "delta", { { "content", piece } } } } } } };
            chunks.push_back("data: " + QByteArray::fromStdString(delta.dump()) + "\n\n");
        }
        chunks.push_back("data: [DONE]\n\n");
        return chunks;
    }

    /// The user's own OpenAI-compatible server, saved as "Custom AI" and chosen for the chat: the
    /// onboarding's chats stream their answers from the scripted server (unless the test scripts
    /// the answers itself).
    void answerChats(AppEnvironment& e, bool scriptAnswers = true)
    {
        if (scriptAnswers) {
            server.on("POST", QStringLiteral("/v1/chat/completions"),
                test::ScriptedResponse::eventStream(answerChunks(), std::chrono::milliseconds(20)));
        }
        ProviderMetaManager connections(ProviderMetaManager::defaultKey, e.platform.secrets.get(), e.synced.get());
        EXPECT_TRUE(async_test::awaitResult(
            connections.saveSelection(ProviderMeta { server.baseUrl().toString(), QStringLiteral("local-key") },
                aiProvider::rawValue(AIProviderEnum::lmStudio))));
        FeatureModelStorage models(*e.synced, e.defaults.get(), false);
        models.saveSelection({ aiProvider::rawValue(AIProviderEnum::lmStudio), QStringLiteral("local-model") },
            DataSensitivityStore::chatFeature);
    }
    static inline const QString answerText = QStringLiteral("Every answer cites its file.");

    /// The user's own server chosen for the chat with a model it no longer has: every answer asked
    /// of "gone-model" fails with the server's words, any other model answers.
    AppEnvironment withAGoneChatModel()
    {
        AppEnvironment configured = environment();
        answerChats(configured, false);
        chooseChatModel(configured, QStringLiteral("gone-model"));
        server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
            if (request.body.contains("gone-model")) {
                return test::ScriptedResponse::json(R"({"error":{"message":"The model does not exist"}})", 404);
            }
            return test::ScriptedResponse::eventStream(answerChunks());
        });
        return configured;
    }

    /// The first launch, up to the demo's first answer, which failed and offers the provider set-up.
    void startWithAFailedDemoAnswer(Program& shell, corvane::onboarding::OnboardingState*& started)
    {
        started = startFirstLaunch(shell);
        ASSERT_NE(started, nullptr);
        BoardingSeeInActionNF* demo = nullptr;
        ChatBubble* failed = firstDemoAnswerFailed(shell, demo);
        ASSERT_NE(failed, nullptr);
        ASSERT_TRUE(failed->setupButton()->isVisible());
    }

    /// The user picks `model` of their own server for the chat.
    static void chooseChatModel(const AppEnvironment& e, const QString& model)
    {
        FeatureModelStorage(*e.synced, e.defaults.get(), false)
            .saveSelection(
                { aiProvider::rawValue(AIProviderEnum::lmStudio), model }, DataSensitivityStore::chatFeature);
    }

    QWidget* onboardingWindow(Program& shell) { return shell.shell().windows().window(onboardingWindowSlot); }

    BoardingNewDesignNF* container(Program& shell)
    {
        QWidget* window = onboardingWindow(shell);
        return window ? window->findChild<BoardingNewDesignNF*>() : nullptr;
    }

    /// Starts the program on its first launch and waits for the welcome page; the onboarding's
    /// state, or null when the page did not come.
    corvane::onboarding::OnboardingState* startFirstLaunch(Program& shell)
    {
        shell.shell().start();
        if (!processEventsUntil([&] { return currentPage<BoardingWelcomPageNF>(shell) != nullptr; })) {
            return nullptr;
        }
        return &container(shell)->state();
    }

    /// Waits for `Page` in the program's onboarding window and keeps its picture.
    template<typename Page> Page* reach(Program& shell, const QString& screenshot = {})
    {
        if (!processEventsUntil([&] {
                BoardingNewDesignNF* shown = container(shell);
                return shown && qobject_cast<Page*>(shown->currentPageView())
                    && !shown->currentPageView()->graphicsEffect();
            })) {
            return nullptr;
        }
        if (!screenshot.isEmpty()) {
            test::view_checks::checkedShot(
                onboardingWindow(shell), onboardingArtifact(screenshot + QStringLiteral(".png")));
        }
        return currentPage<Page>(shell);
    }

    /// Starts the program on its first launch and moves it to the see-in-action page, the demo's
    /// conversation; the page, or null when a step did not come.
    BoardingSeeInActionNF* demoPage(Program& shell)
    {
        if (!startFirstLaunch(shell)) {
            return nullptr;
        }
        container(shell)->state().navigation().currentPage.set(
            corvane::onboarding::BoardingPageNFEnum::seeInActionPage);
        return reach<BoardingSeeInActionNF>(shell);
    }

    /// Moves the onboarding to the create-brain page; the page, or null when it did not come.
    BoardingcreateBrainView* createPage(Program& shell)
    {
        container(shell)->state().navigation().currentPage.set(
            corvane::onboarding::BoardingPageNFEnum::createBrainPage);
        return reach<BoardingcreateBrainView>(shell);
    }

    /// The create-brain page with the first sample document added and indexed; the page, or null
    /// when a step did not come.
    BoardingcreateBrainView* createPageWithExampleFile(Program& shell)
    {
        auto* create = createPage(shell);
        if (!create) {
            return nullptr;
        }
        clickWhenReady(create->sampleChips().at(0));
        clickWhenReady(create->addExamplesButton());
        if (!processEventsUntil([&] {
                return create->rowViews().size() == 1 && create->rowViews().first()->statusShown() == u"Indexed"_qs
                    && create->createButton()->isEnabled();
            })) {
            return nullptr;
        }
        return create;
    }

    /// Creates the onboarding brain from the first sample document and waits for the
    /// try-with-your-file page; the page, or null when a step did not come.
    BoardingTryWithFileNF* tryPageWithExampleFile(Program& shell)
    {
        auto* create = createPageWithExampleFile(shell);
        if (!create) {
            return nullptr;
        }
        clickWhenReady(create->createButton());
        return reach<BoardingTryWithFileNF>(shell);
    }

    /// Creates the onboarding brain from the first sample document, skips the file page, takes
    /// the hybrid mode and waits for the ask page; the page, or null when a step did not come.
    BoardingAskBrainNF* askPageWithExampleBrain(Program& shell)
    {
        auto* create = createPageWithExampleFile(shell);
        return create ? askPageAfterCreating(shell, create) : nullptr;
    }

    /// Creates the brain the create page shows, skips the file page, takes the hybrid mode and
    /// waits for the ask page; the page, or null when a step did not come.
    BoardingAskBrainNF* askPageAfterCreating(
        Program& shell, BoardingcreateBrainView* create, const QString& screenshot = {})
    {
        using corvane::onboarding::OnboardingPrivacyMode;
        clickWhenReady(create->createButton());
        auto* tryFile = reach<BoardingTryWithFileNF>(shell);
        if (!tryFile) {
            return nullptr;
        }
        clickWhenReady(tryFile->skipButton());
        auto* privacy = reach<BoardingPrivacyModeNF>(shell);
        if (!privacy) {
            return nullptr;
        }
        clickWhenReady(privacy->card(OnboardingPrivacyMode::hybrid));
        clickWhenReady(privacy->continueButton());
        return reach<BoardingAskBrainNF>(shell, screenshot);
    }

    /// Creates the brain of the first sample document, chooses the hybrid mode on the privacy page
    /// and comes back to the try-with-file page; the page, or null when a step did not come.
    BoardingTryWithFileNF* tryPageAfterChoosingHybrid(Program& shell)
    {
        auto* tryFile = tryPageWithExampleFile(shell);
        if (!tryFile) {
            return nullptr;
        }
        clickWhenReady(tryFile->skipButton());
        auto* privacy = reach<BoardingPrivacyModeNF>(shell, u"walk-privacy"_qs);
        if (!privacy) {
            return nullptr;
        }
        clickWhenReady(privacy->card(corvane::onboarding::OnboardingPrivacyMode::hybrid));
        clickWhenReady(privacy->backButton());
        return reach<BoardingTryWithFileNF>(shell);
    }

    /// Drops `path` (a file or a folder) on the try-with-file page, where the page takes it.
    static void dropOnTryPage(BoardingTryWithFileNF* tryFile, const QString& path)
    {
        auto mime = std::make_unique<QMimeData>();
        mime->setUrls({ QUrl::fromLocalFile(path) });
        // The page shows the file list once a file was taken; else its drop zone.
        QWidget* zone = nullptr;
        ASSERT_TRUE(processEventsUntil([&] {
            zone = tryFile->showsFileList() ? static_cast<QWidget*>(tryFile->fileList()) : tryFile->dropZone();
            return zone->isVisible();
        }));
        const QPoint at = zone->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(zone, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(zone, &drop);
    }

    /// Proceeds from the closing page into the main window, putting away the try-it window that
    /// may follow; the main window's view, or null when it did not open.
    LumenoMainView* proceedIntoMainWindow(Program& shell, BoardingCompletionNF* completion)
    {
        clickWhenReady(completion->proceedButton());
        LumenoMainView* main = nullptr;
        processEventsUntil([&] {
            QWidget* window = shell.shell().windows().window(WindowSlots::mainWindow);
            main = window && window->isVisible() ? window->findChild<LumenoMainView*>() : nullptr;
            return main != nullptr;
        });
        if (QWidget* invitation = shell.shell().windows().window(u"tryCorvaneWindow"_qs)) {
            invitation->close();
        }
        return main;
    }

    /// The palette over `text`, as a writing command opens it, with `hint` typed and sent with
    /// Return; null when it did not show.
    SuperCommandNewView* runPaletteCommand(Program& shell, const QString& text, const QString& hint)
    {
        shell.delegate().environment().writingHost->openSuperCommand(text, QString(), PaletteSnippetItem { QString() });
        SuperCommandNewView* palette = nullptr;
        if (!processEventsUntil([&] {
                palette = shell.shell().palette().window();
                return palette && palette->isVisible();
            })) {
            return nullptr;
        }
        palette->setHintText(hint);
        if (!processEventsUntil([&] { return palette->list()->model()->rowCount() == 0; })) {
            return nullptr;
        }
        QTest::keyClick(palette->field(), Qt::Key_Return);
        return palette;
    }

    /// The web page panel the create page's "Add web page" cell opens, through the sources sheet's
    /// "Web Page" row; null when a step did not come.
    static corvane::ui::sources::AddWebViewNewUI* webPagePanelOf(BoardingcreateBrainView* create)
    {
        clickWhenReady(create->quickAddCells().at(1));
        corvane::ui::sources::AddSourcesSheet* offer = nullptr;
        if (!processEventsUntil([&] {
                return (offer = program_over_home::findVisibleAnywhere<corvane::ui::sources::AddSourcesSheet>());
            })) {
            return nullptr;
        }
        const QList<corvane::ui::sources::SourceOptionRow*> options = offer->optionRows();
        const auto webPage
            = std::find_if(options.begin(), options.end(), [](corvane::ui::sources::SourceOptionRow* option) {
                  return option->option().name == QStringLiteral("Web Page");
              });
        if (webPage == options.end()) {
            return nullptr;
        }
        QTest::mouseClick(*webPage, Qt::LeftButton);
        corvane::ui::sources::AddWebViewNewUI* panel = nullptr;
        processEventsUntil(
            [&] { return (panel = program_over_home::findVisibleAnywhere<corvane::ui::sources::AddWebViewNewUI>()); });
        return panel;
    }

    /// Clicks `widget` once it is shown, enabled and laid out with a size.
    static void clickWhenReady(QWidget* widget)
    {
        QPointer<QWidget> guarded(widget);
        if (processEventsUntil([guarded] {
                return guarded && guarded->isVisible() && guarded->isEnabled() && !guarded->rect().isEmpty();
            })) {
            QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        }
    }

    /// The see-in-action page after its first suggested question failed; the failed answer, or
    /// null when the page or the failure did not come.
    ChatBubble* firstDemoAnswerFailed(Program& shell, BoardingSeeInActionNF*& demo)
    {
        container(shell)->state().navigation().currentPage.set(
            corvane::onboarding::BoardingPageNFEnum::seeInActionPage);
        demo = reach<BoardingSeeInActionNF>(shell);
        if (!demo || !processEventsUntil([&] {
                return !demo->chat()->chips().isEmpty() && demo->chat()->chips().first()->isVisible()
                    && !demo->chat()->chips().first()->rect().isEmpty();
            })) {
            return nullptr;
        }
        QAbstractButton* chip = demo->chat()->chips().first();
        QTest::mouseClick(chip, Qt::LeftButton, {}, chip->rect().center());
        ChatBubble* answer = nullptr;
        processEventsUntil([&] {
            answer = demo->chat()->bubbles().size() == 2 ? demo->chat()->bubbles()[1] : nullptr;
            return answer && answer->setupButton()->isVisible();
        });
        return answer && answer->setupButton()->isVisible() ? answer : nullptr;
    }

    template<typename Page> Page* currentPage(Program& shell)
    {
        QWidget* window = onboardingWindow(shell);
        auto* container = window ? window->findChild<BoardingNewDesignNF*>() : nullptr;
        return container ? qobject_cast<Page*>(container->currentPageView()) : nullptr;
    }

    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles;
};

/// Clicks `widget` once it can take the click: shown, enabled and laid out with a size.
inline void clickOnboarding(QWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    QPointer<QWidget> guarded(widget);
    ASSERT_TRUE(processEventsUntil([guarded] {
        return guarded && guarded->isVisible() && guarded->isEnabled() && !guarded->rect().isEmpty();
    })) << "never became clickable";
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

/// Asks each question in the chat once its field takes it, waiting each time for `answer`.
inline ::testing::AssertionResult askInTurn(
    OnboardingChatPanel* chat, const QStringList& questions, const QString& answer)
{
    for (const QString& question : questions) {
        if (!processEventsUntil([&] { return chat->field()->isEnabled(); })) {
            return ::testing::AssertionFailure() << "the field stays closed before: " << question.toStdString();
        }
        const qsizetype shown = chat->bubbles().size();
        chat->field()->setText(question);
        clickOnboarding(chat->sendButton());
        if (!processEventsUntil(
                [&] { return chat->bubbles().size() == shown + 2 && chat->bubbles().last()->shownText() == answer; })) {
            return ::testing::AssertionFailure() << "no answer to: " << question.toStdString();
        }
    }
    return ::testing::AssertionSuccess();
}

/// The step counter the onboarding window shows on its page ("Step 3 of 14", as the page writes it
/// in capitals or not), or empty when the page shows none.
inline QString shownStep(QWidget* window)
{
    static const QRegularExpression counter(
        QStringLiteral("^step \\d+ of \\d+$"), QRegularExpression::CaseInsensitiveOption);
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->isVisible() && counter.match(label->text()).hasMatch()) {
            return label->text().toLower();
        }
    }
    return QString();
}

} // namespace ui_shell_onboarding_window_test
} // namespace corvane::ui
