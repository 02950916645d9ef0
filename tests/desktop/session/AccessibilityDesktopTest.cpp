#include "DesktopSession.h"

#include "platform/desktop/AccessibilityAtspi.h"
#include "testing/AsyncTestSupport.h"

#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <memory>

#include <gtest/gtest.h>

namespace corvane::desktop {
namespace {

class AccessibilityDesktopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        accessibility = createDesktopAccessibility(nullptr);
        ASSERT_TRUE(accessibility->isTrusted(false));
    }

    // The peer's field once the accessibility bus reports it focused.
    AccessibleElementPtr focused(const QString& field, const QString& title)
    {
        Peer& peer = Peer::instance();
        if (!peer.focus(field)) {
            ADD_FAILURE() << "the peer could not focus " << field.toStdString();
            return nullptr;
        }
        AccessibleElementPtr element;
        waitUntil([&] {
            element = accessibility->focusedElement();
            return element && element->processId() == peer.processId() && element->text(AXAttribute::Title) == title;
        });
        EXPECT_NE(element, nullptr) << "no focused element named " << title.toStdString();
        return element && element->text(AXAttribute::Title) == title ? element : nullptr;
    }

    std::unique_ptr<Accessibility> accessibility;
};

TEST_F(AccessibilityDesktopTest, ReadsTheFocusedFieldOfAnotherApplication)
{
    ASSERT_EQ(Peer::instance().ask(QStringLiteral("select notes 4 5")), QStringLiteral("ok"));
    const AccessibleElementPtr element = focused(QStringLiteral("notes"), QStringLiteral("Notes"));
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->text(AXAttribute::Role), AXRole::textField);
    EXPECT_EQ(element->text(AXAttribute::Value), Peer::notesText);
    EXPECT_EQ(element->text(AXAttribute::SelectedText), QStringLiteral("quick"));
    EXPECT_EQ(element->selectedRange(), (TextRange { 4, 5 }));
}

TEST_F(AccessibilityDesktopTest, TextFramesAreOnScreenOrUnknown)
{
    const QRect field = Peer::instance().geometry(QStringLiteral("notes"));
    const AccessibleElementPtr element = focused(QStringLiteral("notes"), QStringLiteral("Notes"));
    ASSERT_NE(element, nullptr);
    const std::optional<QRectF> word = element->bounds(TextRange { 4, 5 });
    ASSERT_TRUE(word.has_value());
    EXPECT_GT(word->width(), 0);
    EXPECT_TRUE(QRectF(field).contains(word->center())) << word->x() << "," << word->y();
    // The toolkit has no frame for an empty range and says so with its "no extents" rectangle.
    EXPECT_EQ(element->bounds(TextRange { 4, 0 }), std::nullopt);
}

// A walk handed to the service runs on its accessibility thread, and an element found there reads
// the same from this thread (its reads go over to that thread).
TEST_F(AccessibilityDesktopTest, AWalkRunsOnTheAccessibilityThreadAndItsElementsReadFromHere)
{
    const AccessibleElementPtr here = focused(QStringLiteral("notes"), QStringLiteral("Notes"));
    ASSERT_NE(here, nullptr);
    struct Walk
    {
        QString thread;
        AccessibleElementPtr element;
        QString text;
    };
    Accessibility* service = accessibility.get();
    auto walking = readOffThread(*service, [service] {
        const AccessibleElementPtr element = service->focusedElement();
        return Walk { QThread::currentThread()->objectName(), element,
            element ? element->text(AXAttribute::Value).value_or(QString()) : QString() };
    });
    const Walk walk = async_test::awaitResult(std::move(walking));
    EXPECT_EQ(walk.thread, QStringLiteral("accessibility"));
    EXPECT_EQ(walk.text, Peer::notesText);
    ASSERT_NE(walk.element, nullptr);
    EXPECT_TRUE(walk.element->isSameElement(*here));
    EXPECT_EQ(walk.element->text(AXAttribute::Value), Peer::notesText);
    EXPECT_EQ(walk.element->parent() != nullptr, here->parent() != nullptr);
}

// The onboarding and the dashboard ask whether the program may read other applications while the
// user looks at them: the answer comes from the service as it was set up, so it never waits for a
// read another feature has out on the accessibility thread.
TEST_F(AccessibilityDesktopTest, TheTrustCheckAnswersWhileTheAccessibilityThreadIsBusy)
{
    auto held = std::make_shared<QSemaphore>();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    auto busy = std::make_shared<std::atomic<bool>>(false);
    auto holding = readOffThread(*accessibility, [held, finished, busy] {
        *busy = true;
        // Bounded, so a failing test still ends.
        held->tryAcquire(1, 10000);
        *finished = true;
        return true;
    });
    ASSERT_TRUE(async_test::processEventsUntil([&] { return busy->load(); }));
    EXPECT_TRUE(accessibility->isTrusted(false));
    EXPECT_TRUE(accessibility->isTrusted(true));
    EXPECT_FALSE(finished->load()) << "answered without waiting for the thread";
    held->release();
    EXPECT_TRUE(async_test::awaitResult(std::move(holding)));
}

// An element kept past its service only fails its reads.
TEST_F(AccessibilityDesktopTest, AnElementThatOutlivesItsServiceReadsNothing)
{
    const AccessibleElementPtr element = focused(QStringLiteral("notes"), QStringLiteral("Notes"));
    ASSERT_NE(element, nullptr);
    accessibility.reset();
    EXPECT_EQ(element->text(AXAttribute::Value), std::nullopt);
    EXPECT_TRUE(element->children().isEmpty());
    EXPECT_FALSE(element->setValue(QStringLiteral("lost")));
    EXPECT_EQ(Peer::instance().ask(QStringLiteral("text notes")), Peer::notesText);
}

struct SecretField
{
    const char* field;
    const char* title;
    const char* exposed;
};

class PasswordFieldTest : public AccessibilityDesktopTest, public ::testing::WithParamInterface<SecretField>
{
};

TEST_P(PasswordFieldTest, IsFoundButNeverRead)
{
    const QString field = QString::fromLatin1(GetParam().field);
    ASSERT_EQ(Peer::instance().ask(QStringLiteral("select %1 0 7").arg(field)), QStringLiteral("ok"));
    // What the field's own toolkit hands out: masked, or in the clear.
    EXPECT_EQ(Peer::instance().ask(QStringLiteral("exposed ") + field), QString::fromUtf8(GetParam().exposed));

    const AccessibleElementPtr element = focused(field, QString::fromLatin1(GetParam().title));
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->text(AXAttribute::Role), AXRole::secureTextField);
    EXPECT_EQ(element->text(AXAttribute::Value), std::nullopt);
    EXPECT_EQ(element->text(AXAttribute::SelectedText), std::nullopt);
    EXPECT_EQ(element->selectedRange(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Fields, PasswordFieldTest,
    ::testing::Values(SecretField { "password", "Password", "" },
        SecretField { "unmasked", "Unmasked password", "hunter2-unmasked" }),
    [](const ::testing::TestParamInfo<SecretField>& info) { return std::string(info.param.field); });

} // namespace
} // namespace corvane::desktop
