// Under an onboarding answer, "Sources" names what the answer came from: the files of the passages
// its request carried, never the folder's first files when those were not read.

#include "OnboardingWindowFixture.h"

using namespace Qt::StringLiterals;

namespace corvane::ui {
namespace ui_shell_onboarding_window_test {

namespace {

/// Four notes, one animal each; the two a folder lists first say nothing of herons.
const struct
{
    const char* name;
    const char* text;
} fieldNotes[] = {
    { "project-badger.md", "The badger sett lies under the old oak by the quarry. Badgers dig at dusk.\n" },
    { "project-bittern.txt", "The bittern booms in the reed bed at dawn in April.\n" },
    { "project-heron.txt", "The grey heron nests in the alder carr and fishes the weir every morning.\n" },
    { "project-lynx.txt", "A lynx was seen on the ridge trail in the snow last winter.\n" },
};

} // namespace

// A folder of four notes on the try-with-file page, then a question about one of them on the ask
// page: the chips under the answer read the note its passage came from, the one the request
// carried, and not the two files the folder lists first.
TEST_F(OnboardingWindowTest, TheFileAnswersSourcesAreTheFilesOfThePassagesItWasGiven)
{
    using corvane::onboarding::OnboardingPrivacyMode;
    const QString folder = home.filePath(u"field-notes"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const auto& note : fieldNotes) {
        QFile file(folder + u'/' + QString::fromLatin1(note.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(note.text);
    }
    AppEnvironment configured = environment();
    answerChats(configured, false);
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        if (!(body.is_object() && body.value("stream", false))) {
            return test::ScriptedResponse::chatCompletion("[]");
        }
        return test::ScriptedResponse::chatAnswer(request, "The heron fishes the weir.");
    });
    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), std::move(configured));
    corvane::onboarding::OnboardingState* state = startFirstLaunch(shell);
    ASSERT_NE(state, nullptr);
    // The cloud is chosen, so the file's questions are answered by the user's server.
    auto* tryFile = tryPageAfterChoosingHybrid(shell);
    ASSERT_NE(tryFile, nullptr);
    ASSERT_NO_FATAL_FAILURE(dropOnTryPage(tryFile, folder));
    ASSERT_TRUE(processEventsUntil([&] { return state->brain().fileIntake().isIndexingComplete.get(); }));

    ASSERT_TRUE(askInTurn(tryFile->chat(), { u"Where does the grey heron nest?"_s }, u"The heron fishes the weir."_s));
    clickWhenReady(tryFile->nextButton());
    if (auto* again = reach<BoardingPrivacyModeNF>(shell)) {
        clickWhenReady(again->card(OnboardingPrivacyMode::hybrid));
        clickWhenReady(again->continueButton());
    }
    auto* ask = reach<BoardingAskBrainNF>(shell);
    ASSERT_NE(ask, nullptr);
    OnboardingChatPanel* chat = ask->chat();
    ASSERT_TRUE(askInTurn(chat, { u"Where does the grey heron nest, again?"_s }, u"The heron fishes the weir."_s));
    QByteArray asked;
    for (const test::RecordedRequest& request : server.requestsTo("POST", QStringLiteral("/v1/chat/completions"))) {
        if (request.body.contains("\"stream\":true")
            && request.body.contains("Where does the grey heron nest, again?")) {
            asked = request.body;
        }
    }
    ASSERT_TRUE(asked.contains("alder carr")) << "the answer was not given the heron's passage";
    ChatBubble* answer = chat->bubbles().last();
    ASSERT_TRUE(processEventsUntil([&] { return !answer->shownSources().isEmpty(); })) << "no sources under the answer";
    test::view_checks::checkedShot(onboardingWindow(shell), onboardingArtifact(u"answer-sources.png"_s));
    const QStringList shown = answer->shownSources();
    EXPECT_LE(shown.size(), 2);
    EXPECT_TRUE(shown.contains(u"project-heron.txt"_s)) << shown.join(u", ").toStdString();
    for (const auto& note : fieldNotes) {
        const QString name = QString::fromLatin1(note.name);
        if (shown.contains(name)) {
            // Each chip's file gave the request a passage.
            const QByteArray firstWords = QByteArray(note.text).left(20);
            EXPECT_TRUE(asked.contains(firstWords)) << name.toStdString() << " is named but was never read";
        }
    }
}

} // namespace ui_shell_onboarding_window_test
} // namespace corvane::ui
