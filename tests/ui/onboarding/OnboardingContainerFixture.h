#pragma once

// The onboarding container over the shared onboarding state, shown offscreen, with clicks that
// only reach what a user can see and screenshots kept as test artifacts.

#include "testing/OnboardingFixture.h"

#include "testing/ViewChecks.h"
#include "ui/onboarding/BoardingNewDesignNF.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTest>

namespace corvane::ui::onboarding::testing {

inline QString onboardingArtifactFolder()
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts/onboarding");
    QDir().mkpath(folder);
    return folder;
}

/// Waits for `done` as long as a busy machine may need.
template<typename Condition> bool waitUntil(Condition done)
{
    return QTest::qWaitFor(done, 30000);
}

inline void clickShown(QWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->isVisible()) << "a user cannot click what is not shown";
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

class OnboardingContainerTest : public ::testing::Test
{
protected:
    corvane::onboarding::testing::OnboardingStores stores;
    std::unique_ptr<corvane::onboarding::OnboardingState> state;
    std::unique_ptr<BoardingNewDesignNF> container;

    /// Opens the container on `page` over a state of a `memoryGiB` machine.
    void openOn(corvane::onboarding::BoardingPageNFEnum page, double memoryGiB = 16, QSize size = QSize(1280, 720))
    {
        // The old container goes before the state it shows.
        container.reset();
        state = stores.makeState(memoryGiB);
        state->navigation().currentPage.set(page);
        container = std::make_unique<BoardingNewDesignNF>(*state);
        container->resize(size);
        container->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(container.get()));
    }

    template<typename Page> Page* page() const { return qobject_cast<Page*>(container->currentPageView()); }

    template<typename Page> Page* waitForPage() const
    {
        EXPECT_TRUE(waitUntil([this] { return page<Page>() != nullptr; }));
        return page<Page>();
    }

    void screenshot(const QString& name)
    {
        // After the page's fade-in.
        EXPECT_TRUE(waitUntil([&] { return !container->currentPageView()->graphicsEffect(); }));
        // Layouts asked for by the last clicks run before the picture.
        QCoreApplication::processEvents();
        corvane::test::view_checks::checkedShot(
            container.get(), onboardingArtifactFolder() + u'/' + name + QStringLiteral(".png"));
    }
};

} // namespace corvane::ui::onboarding::testing
