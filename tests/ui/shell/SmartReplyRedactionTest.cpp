// What a smart reply sends, in the program as main() composes it with redaction on: the message and
// the thread the user replies to leave redacted, the program's own instructions around them (the
// kind of reply, the tone, the thread's language) leave as written, and the reply shown and copied
// names the people again.
#include "overlay/SmartReplyViewModel.h"
#include "platform/Automation.h"
#include "platform/Clipboard.h"
#include "platform/SyntheticKeys.h"
#include "redaction/RedactionSettings.h"
#include "testing/LaunchOverHome.h"
#include "ui/shell/SmartReplyWiring.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <nlohmann/json.hpp>

namespace corvane::smart_reply_redaction_test {

using async_test::processEventsUntil;

using test::lastMessageOf;

/// The program over a fresh home with redaction on and every writing feature on an OpenAI model at
/// the scripted server, which replies to the person the incoming message was sent as.
class SmartReplyRedaction : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
            static const QRegularExpression sender(QStringLiteral("Incoming content: (PERSON_\\d+) asked"));
            const QString who = sender.match(lastMessageOf(request)).captured(1);
            return test::ScriptedResponse::chatAnswer(
                request, QString(u"Dear "_qs + who + u", Thursday suits me."_qs).toStdString());
        });
        ASSERT_NO_FATAL_FAILURE(test::launchRedactingOverHome(home, server, delegate));
        services = std::make_unique<ProgramSmartReplyServices>(ProgramSmartReplyServices::over(*delegate));
    }

    /// Generates a reply from the window opened over `appType` (the application in front) for
    /// `message`, with `thread` as the conversation it belongs to; the one request it sent.
    QString reply(const QString& appType, const QString& message, const QString& thread, QString& shown)
    {
        const AppEnvironment& environment = delegate->environment();
        overlay::SmartReplyEnvironment replying { *environment.defaults, *environment.platform.clipboard, noWindows,
            noKeys, *services };
        overlay::SmartReplyViewModel model(replying, appType);
        model.inputText = message;
        model.threadText = thread;
        // The program launched over the home asks other things of the server in the background as
        // well (its models, its pages): only the replies' requests are counted.
        const QString completions = QStringLiteral("/v1/chat/completions");
        const std::size_t before = server.requestsTo("POST", completions).size();
        QCoro::waitFor(model.generate(false));
        EXPECT_TRUE(model.errorText.get().isEmpty()) << model.errorText.get().toStdString();
        shown = model.outputText.get();
        EXPECT_EQ(environment.platform.clipboard->text(), shown) << "the reply is copied as shown";
        const auto requests = server.requestsTo("POST", completions);
        EXPECT_EQ(requests.size(), before + 1);
        return requests.size() > before ? lastMessageOf(requests.back()) : QString();
    }

    QTemporaryDir home;
    test::ScriptedServer server;
    std::unique_ptr<AppDelegate> delegate;
    std::unique_ptr<ProgramSmartReplyServices> services;
    UnavailableWindowSystem noWindows;
    UnavailableSyntheticKeys noKeys;
};

const QString message = QStringLiteral("Margaret Holloway asked whether Thursday suits for the garden visit.");

// A reply to a mail thread written in another language: the sentence naming that language, the kind
// of reply and its tone leave as the program wrote them, whatever the detector makes of a language's
// name, while the people of the message and of the thread leave as placeholders.
TEST_F(SmartReplyRedaction, AThreadsLanguageAndTheReplysKindLeaveAsWrittenAndTheReplyShownNamesThePerson)
{
    const QList<std::pair<QString, QString>> threads {
        { u"Russian"_qs,
            u"Здравствуйте! Мы перенесли встречу на четверг, потому что в среду весь отдел будет на выставке. "
            u"Пожалуйста, подтвердите, подходит ли вам это время, и напишите, сколько человек придёт."_qs },
        { u"Turkish"_qs,
            u"Merhaba, toplantıyı perşembe gününe aldık çünkü çarşamba günü bütün ekip fuarda olacak. Lütfen bu "
            u"saatin size uygun olup olmadığını ve kaç kişinin geleceğini bize yazın."_qs },
        { u"Swedish"_qs,
            u"Hej! Vi har flyttat mötet till torsdag eftersom hela avdelningen är på mässan på onsdag. Kan du "
            u"bekräfta att tiden passar och skriva hur många som kommer?"_qs },
        { u"Danish"_qs,
            u"Kære alle. Jeg skriver for at høre, om I stadig kan komme til mødet. Vi har desværre været nødt til at "
            u"flytte det til torsdag, fordi der ikke er nogen ledige lokaler om onsdagen. Skriv venligst tilbage, "
            u"hvor mange I bliver, så vi kan bestille frokost. Mange hilsner og god weekend."_qs },
        { u"Norwegian Bokmal"_qs,
            u"Hei! Vi har flyttet møtet til torsdag fordi hele avdelingen er på messen på onsdag. Kan du bekrefte at "
            u"tidspunktet passer, og skrive hvor mange som kommer?"_qs },
        { u"Korean"_qs,
            u"안녕하세요. 수요일에는 모든 부서가 전시회에 참석하기 때문에 회의를 목요일로 옮겼습니다. 시간이 "
            u"괜찮으신지 "
            u"확인해 주시고 몇 분이 오실지 알려 주세요."_qs },
        { u"Thai"_qs,
            u"สวัสดีครับ เราได้เลื่อนการประชุมไปเป็นวันพฤหัสบดี เพราะวันพุธทั้งแผนกจะไปงานนิทรรศการ กรุณายืนยันว่าเวลานี้"
            u"สะดวกสำหรับคุณหรือไม่ และแจ้งให้เราทราบว่าจะมากี่คน"_qs },
        { u"Arabic"_qs,
            u"مرحباً، لقد نقلنا الاجتماع إلى يوم الخميس لأن القسم بأكمله سيكون في المعرض يوم الأربعاء. يرجى تأكيد ما "
            u"إذا "
            u"كان هذا الوقت يناسبكم وإخبارنا بعدد الأشخاص الذين سيحضرون."_qs },
        { u"Hindi"_qs,
            u"नमस्ते, हमने बैठक को गुरुवार को कर दिया है क्योंकि बुधवार को पूरा विभाग प्रदर्शनी में रहेगा। कृपया पुष्टि करें कि "
            u"यह समय आपके लिए ठीक है और बताएं कि कितने लोग आएंगे।"_qs },
        { u"Greek"_qs,
            u"Γεια σας! Μεταφέραμε τη συνάντηση την Πέμπτη, γιατί την Τετάρτη όλο το τμήμα θα είναι στην έκθεση. "
            u"Παρακαλώ επιβεβαιώστε ότι σας βολεύει η ώρα και γράψτε μας πόσοι θα έρθετε."_qs },
        { u"Indonesian"_qs,
            u"Halo, kami memindahkan rapat ke hari Kamis karena pada hari Rabu seluruh tim akan berada di pameran. "
            u"Mohon konfirmasi apakah waktunya cocok dan berapa orang yang akan datang."_qs },
    };
    for (const auto& [language, thread] : threads) {
        SCOPED_TRACE(language.toStdString());
        QString shown;
        const QString sent = reply(QStringLiteral("Gmail"), message, thread, shown);
        EXPECT_TRUE(sent.contains(u"I want you to respond in a Professional tone.\n"_qs)) << sent.toStdString();
        EXPECT_TRUE(
            sent.contains(u"Now, you are a Email reply assistant. Reply to the following content Positively."_qs))
            << sent.toStdString();
        EXPECT_TRUE(sent.contains(u"exclude subject in the output, Write it in "_qs + language + u".:\n"_qs))
            << sent.toStdString();
        EXPECT_TRUE(sent.contains(thread.right(30))) << "the thread leaves: " << sent.toStdString();
        EXPECT_FALSE(sent.contains(u"Holloway"_qs)) << sent.toStdString();
        EXPECT_EQ(shown.toStdString(), "Dear Margaret Holloway, Thursday suits me.");
    }
}

// A reply in a social network's window names the network as the kind of reply.
TEST_F(SmartReplyRedaction, TheNetworkNamedAsTheKindOfReplyLeavesAsWritten)
{
    const QList<std::pair<QString, QString>> kinds {
        { u"LinkedIn"_qs, u"LinkedIn"_qs },
        { u"TwitterHome"_qs, u"Twitter"_qs },
        { u"RedditFeed"_qs, u"Reddit"_qs },
        { u"Message"_qs, u"Message"_qs },
    };
    for (const auto& [appType, kind] : kinds) {
        SCOPED_TRACE(appType.toStdString());
        QString shown;
        const QString sent = reply(appType, message, QString(), shown);
        EXPECT_TRUE(
            sent.contains(u"Now, you are a "_qs + kind + u" reply assistant. Reply to the following content "_qs))
            << sent.toStdString();
        EXPECT_FALSE(sent.contains(u"Holloway"_qs)) << sent.toStdString();
        EXPECT_EQ(shown.toStdString(), "Dear Margaret Holloway, Thursday suits me.");
    }
}

} // namespace corvane::smart_reply_redaction_test
