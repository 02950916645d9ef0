#include "overlay/SmartReplyViewModel.h"

#include "foundation/UserDefaults.h"
#include "platform/Automation.h"
#include "platform/InMemoryClipboard.h"
#include "platform/SyntheticKeys.h"
#include "redaction/ProgramText.h"
#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTimer>

namespace corvane::overlay {
namespace {

using namespace std::chrono_literals;

class ScriptedReplyServices final : public SmartReplyServices
{
public:
    QCoro::Task<Result<QString>> brainContext(QUuid brain, QString text, QString conversation) override
    {
        contextAsked.append(brain);
        conversations.append(conversation);
        Q_UNUSED(text);
        co_return context;
    }
    QCoro::Task<Result<QString>> complete(QString prompt, std::optional<QUuid> brain, QString conversation) override
    {
        prompts.append(prompt);
        completedFor.append(brain);
        conversations.append(conversation);
        // The answer comes later, as a model's does: a second click can land meanwhile.
        bool ready = false;
        QTimer::singleShot(20, QCoreApplication::instance(), [&ready] { ready = true; });
        while (!ready) {
            co_await QCoro::sleepFor(5ms);
        }
        co_return answer;
    }
    QString toneExamples(const QString& tone) override { return QStringLiteral("[style of ") + tone + u']'; }
    QString languagePrompt(const QString&) override { return QStringLiteral("Write it in German."); }

    QList<QUuid> contextAsked;
    QList<std::optional<QUuid>> completedFor;
    /// The conversation each request named, in order.
    QStringList conversations;
    QString context = QStringLiteral("brain facts");
    QStringList prompts;
    Result<QString> answer = QStringLiteral("Happy to join!");
};

class SmartReplyTest : public ::testing::Test
{
protected:
    std::unique_ptr<SmartReplyViewModel> make(const QString& appType)
    {
        auto model = std::make_unique<SmartReplyViewModel>(
            SmartReplyEnvironment { *settings, clipboard, windows, keys, services }, appType);
        model->activationWait = 100ms;
        return model;
    }

    std::unique_ptr<UserDefaults> settings = UserDefaults::createTemporary();
    InMemoryClipboard clipboard;
    ScriptedWindowSystem windows;
    RecordingSyntheticKeys keys;
    ScriptedReplyServices services;
};

TEST_F(SmartReplyTest, InitialChoicesFollowTheApplicationAndTheSavedSettings)
{
    const struct
    {
        const char* appType;
        const char* insert;
        const char* savedTone;
        const char* replyType;
        bool checkInsert;
        const char* mode;
    } cases[] = {
        { "Gmail", nullptr, nullptr, "Email", true, "Professional" },
        { "Gmail", "no", nullptr, "Email", false, "Professional" },
        { "Gmail", "yes", "Casual", "Email", true, "Casual" },
        { "Email", "yes", nullptr, "Email", false, "Professional" },
        { "", nullptr, nullptr, "Email", false, "Professional" },
        { "TwitterHome", nullptr, nullptr, "Twitter", true, "Casual" },
        { "RedditFeed", nullptr, nullptr, "Reddit", true, "Friendly" },
        { "LinkedInFeed", nullptr, nullptr, "LinkedIn", true, "Professional" },
        { "Somewhere", nullptr, nullptr, "Email", true, "Professional" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.appType) + (c.insert ? c.insert : "-") + (c.savedTone ? c.savedTone : "-"));
        settings->remove(QStringLiteral("replyInsert"));
        settings->remove(QStringLiteral("replyTone-Email"));
        if (c.insert) {
            settings->setValue(QStringLiteral("replyInsert"), QString::fromUtf8(c.insert));
        }
        if (c.savedTone) {
            settings->setValue(QStringLiteral("replyTone-Email"), QString::fromUtf8(c.savedTone));
        }
        const auto model = make(QString::fromUtf8(c.appType));
        EXPECT_EQ(model->replyType.get(), QString::fromUtf8(c.replyType));
        EXPECT_EQ(model->checkStateInsert.get(), c.checkInsert);
        EXPECT_EQ(model->modeSelected.get(), QString::fromUtf8(c.mode));
    }
}

TEST_F(SmartReplyTest, OptionListsLeaveOutAutomaticBrains)
{
    const auto model = make(QStringLiteral("Gmail"));
    model->customTones = { QStringLiteral("Pirate") };
    model->brainChoices
        = { { QUuid::createUuid(), QStringLiteral("Work") }, { QUuid::createUuid(), QStringLiteral("xautoTmp") } };
    EXPECT_EQ(model->getReplyOption(SmartReplyOptions::tone),
        QStringList({ QStringLiteral("Professional"), QStringLiteral("Casual"), QStringLiteral("Friendly"),
            QStringLiteral("Pirate") }));
    EXPECT_EQ(model->getReplyOption(SmartReplyOptions::brain),
        QStringList({ QStringLiteral("-None-"), QStringLiteral("Work") }));
    model->userTappedReplyTone(QStringLiteral("Negative"), SmartReplyOptions::response);
    EXPECT_EQ(model->replyTone.get(), QStringLiteral("Negative"));
}

TEST(SmartReplyPrompt, IsAssembledFromTheChoices)
{
    SmartReplyChoices choices;
    choices.replyType = QStringLiteral("Email");
    choices.response = QStringLiteral("Negative");
    choices.inputText = QStringLiteral("Join us?");
    const struct
    {
        const char* name;
        const char* tone;
        const char* hint;
        const char* thread;
        const char* context;
        const char* prompt;
    } cases[] = {
        { "default tone, nothing else", "Professional", "", "", "",
            "TONE\n\nNow, you are a Email reply assistant. Reply to the following content Negatively.\nIncoming "
            "content: Join us?\nReply in the same language:" },
        { "own tone and a hint", "Pirate", "say no", "", "",
            "TONE\n\nNow, you are a Email reply assistant. Reply to the following content Negatively.\nIncoming "
            "content: Join us?\nReply(in my writing style): using the hint \"say no\" provided by our user" },
        { "thread and hint", "Casual", "say no", "Earlier mail", "",
            "TONE\n\nNow, you are a Email reply assistant. Reply to the following content Negatively.\nIncoming "
            "content: Join us?\nReply in the same language:\n\nHere is the current email thread to use to write the "
            "email reply. Write only the reply body, i.e exclude subject in the output, LANG:\nEarlier mail\n\nUse "
            "this hint to reply:say no\n\nMy reply:" },
        { "context", "Friendly", "", "", "facts",
            "TONEUse the following content as the context throughout this conversation. \n <Context>facts</Context>\n\n"
            "Now, you are a Email reply assistant. Reply to the following content Negatively.\nIncoming content: Join "
            "us?\nReply in the same language:" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        choices.tone = QString::fromUtf8(c.tone);
        choices.hint = QString::fromUtf8(c.hint);
        choices.threadText = QString::fromUtf8(c.thread);
        EXPECT_EQ(programText::unmarked(smartReplyPrompt(
                      choices, QStringLiteral("TONE"), QString::fromUtf8(c.context), QStringLiteral("LANG"))),
            QString::fromUtf8(c.prompt));
    }
}

TEST_F(SmartReplyTest, AGenerateDeliversOnceWithTheChoicesItStartedWith)
{
    const auto model = make(QStringLiteral("Email"));
    const QUuid work = QUuid::createUuid();
    model->brainChoices = { { work, QStringLiteral("Work") } };
    model->brainSelected.set(QStringLiteral("Work"));
    model->inputText = QStringLiteral("Join us?");
    auto first = model->generate(false);
    EXPECT_TRUE(model->templateLoading.get());
    // A second click and a new tone while the first run waits for its answer.
    auto second = model->generate(false);
    model->modeSelected.set(QStringLiteral("Casual"));
    async_test::awaitResult([](QCoro::Task<void> a, QCoro::Task<void> b) -> QCoro::Task<bool> {
        co_await std::move(a);
        co_await std::move(b);
        co_return true;
    }(std::move(first), std::move(second)));

    EXPECT_EQ(services.prompts.size(), 1) << "one run at a time";
    EXPECT_TRUE(programText::unmarked(services.prompts.first()).startsWith(u"[style of Professional]"));
    EXPECT_EQ(services.contextAsked, QList<QUuid> { work }) << "the brain by its id";
    // The prompt carries the brain's context, so it is sent under that brain's setting.
    EXPECT_EQ(services.completedFor, QList<std::optional<QUuid>> { work });
    EXPECT_EQ(model->outputText.get(), QStringLiteral("Happy to join!"));
    EXPECT_EQ(clipboard.text(), QStringLiteral("Happy to join!"));
    EXPECT_FALSE(model->templateLoading.get());
    EXPECT_TRUE(keys.sent.isEmpty()) << "Generate only shows and copies";
    EXPECT_EQ(settings->stringValue(QStringLiteral("replyTone-Email")), QStringLiteral("Professional"));
    EXPECT_EQ(settings->stringValue(QStringLiteral("replyInsert")), QStringLiteral("no"));
    EXPECT_EQ(settings->stringValue(QStringLiteral("myBrainPref")), QStringLiteral("Work"));
}

TEST_F(SmartReplyTest, NoBrainMeansNoRetrievalAndAmbiguousNamesFailClosed)
{
    const auto model = make(QStringLiteral("Gmail"));
    model->brainChoices = { { QUuid::createUuid(), QStringLiteral("None") },
        { QUuid::createUuid(), QStringLiteral("Twin") }, { QUuid::createUuid(), QStringLiteral("Twin") } };
    for (const char* choice : { "-None-", "Twin", "Gone" }) {
        SCOPED_TRACE(choice);
        model->brainSelected.set(QString::fromUtf8(choice));
        async_test::awaitResult([](QCoro::Task<void> run) -> QCoro::Task<bool> {
            co_await std::move(run);
            co_return true;
        }(model->generate(false)));
        EXPECT_FALSE(services.prompts.last().contains(u"<Context>"));
    }
    EXPECT_TRUE(services.contextAsked.isEmpty());
    EXPECT_EQ(services.completedFor, QList<std::optional<QUuid>>(3, std::nullopt));
}

TEST_F(SmartReplyTest, AnErrorIsShownAndNeitherCopiedNorPasted)
{
    const auto model = make(QStringLiteral("Gmail"));
    (void)clipboard.setText(QStringLiteral("the user's clipboard"));
    services.answer = Failure(QStringLiteral("AI"), 401, QStringLiteral("The API key was refused"));
    QSignalSpy notices(model.get(), &SmartReplyViewModel::notice);
    QSignalSpy closes(model.get(), &SmartReplyViewModel::closeRequested);
    async_test::awaitResult([](QCoro::Task<void> run) -> QCoro::Task<bool> {
        co_await std::move(run);
        co_return true;
    }(model->generate(true)));
    EXPECT_EQ(model->errorText.get(), QStringLiteral("The API key was refused"));
    EXPECT_TRUE(model->outputText.get().isEmpty());
    EXPECT_EQ(clipboard.text(), QStringLiteral("the user's clipboard"));
    EXPECT_TRUE(keys.sent.isEmpty());
    EXPECT_EQ(closes.count(), 0);
    EXPECT_EQ(notices.count(), 1);
    EXPECT_FALSE(model->templateLoading.get());
    EXPECT_FALSE(model->isGenerating()) << "the next Generate may run";
}

TEST_F(SmartReplyTest, SmartFillPastesOnlyIntoTheRememberedWindow)
{
    const auto model = make(QStringLiteral("Gmail"));
    model->previousWindow = 42;
    DesktopWindow other;
    other.windowId = 7;
    windows.active = other;
    QSignalSpy notices(model.get(), &SmartReplyViewModel::notice);
    async_test::awaitResult([](QCoro::Task<void> run) -> QCoro::Task<bool> {
        co_await std::move(run);
        co_return true;
    }(model->generate(true)));
    EXPECT_EQ(windows.activated, QList<qint64> { 42 });
    EXPECT_TRUE(keys.sent.isEmpty()) << "another window stayed in front";
    EXPECT_EQ(clipboard.text(), QStringLiteral("Happy to join!"));
    ASSERT_EQ(notices.count(), 1);
    EXPECT_TRUE(notices[0][0].toString().contains(u"clipboard"));

    DesktopWindow remembered;
    remembered.windowId = 42;
    windows.active = remembered;
    QSignalSpy closes(model.get(), &SmartReplyViewModel::closeRequested);
    async_test::awaitResult([](QCoro::Task<void> run) -> QCoro::Task<bool> {
        co_await std::move(run);
        co_return true;
    }(model->generate(true)));
    EXPECT_EQ(closes.count(), 1);
    EXPECT_EQ(keys.sent, QStringList { QStringLiteral("paste") });
}

} // namespace
} // namespace corvane::overlay
