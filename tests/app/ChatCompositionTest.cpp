#include "app/ChatComposition.h"

#include "assistant/AssistantActionRegistry.h"
#include "assistant/AssistantChatBridge.h"
#include "assistant/AssistantChatRoute.h"
#include "assistant/routing/ProductQuestionGrounder.h"
#include "foundation/AppError.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace Qt::StringLiterals;

namespace {

std::shared_ptr<assistant::AssistantChatRoute> routeWithoutActions()
{
    auto registry = std::make_shared<const assistant::AssistantActionRegistry>(
        assistant::AssistantActionRegistry::Variant::direct, QList<assistant::AssistantActionPtr> {});
    return std::make_shared<assistant::AssistantChatRoute>(
        std::make_shared<assistant::AssistantChatBridge>(registry, assistant::AssistantBridgeServices {}));
}

} // namespace

// A composition without the route would send questions about the program to the model as the
// user typed them: it is refused, with words that say what is missing.
TEST(ChatCompositionTest, RefusesToComposeWithoutTheProductGrounder)
{
    try {
        ChatComposition composition { ChatComposition::Sources {} };
        FAIL() << "composed without a grounder";
    } catch (const AppException& refused) {
        EXPECT_TRUE(QString::fromUtf8(refused.what()).contains(u"product grounder"_s)) << refused.what();
    }
}

// The first question asked is grounded already, and a question about something else goes as typed.
TEST(ChatCompositionTest, GroundsTheFirstQuestionAboutTheProgram)
{
    const std::shared_ptr<assistant::AssistantChatRoute> route = routeWithoutActions();
    ChatComposition::Sources sources;
    sources.productGrounder = route;
    const ChatComposition composition(std::move(sources));
    const QString question = u"how do I reindex my notes?"_s;
    ASSERT_TRUE(assistant::ProductQuestionGrounder::isProductQuestion(question));
    EXPECT_EQ(
        composition.groundedQuestion(question).valueOr({}), assistant::ProductQuestionGrounder::grounded(question));
    EXPECT_EQ(composition.groundedQuestion(u"brainstorm ideas?"_s).valueOr({}), u"brainstorm ideas?"_s);
}

// Once the session that owned the route has gone, a question is refused in words rather than sent
// as typed, about the program or not.
TEST(ChatCompositionTest, RefusesToGroundOnceTheRouteIsGone)
{
    std::shared_ptr<assistant::AssistantChatRoute> route = routeWithoutActions();
    ChatComposition::Sources sources;
    sources.productGrounder = route;
    const ChatComposition composition(std::move(sources));
    route.reset();
    for (const QString& question : { u"how do I reindex my notes?"_s, u"brainstorm ideas?"_s }) {
        const Result<QString> grounded = composition.groundedQuestion(question);
        ASSERT_FALSE(grounded.ok()) << question.toStdString();
        EXPECT_EQ(grounded.error().message(), u"The question was not sent, because the chat's assistant has closed."_s);
    }
}
