#pragma once

#include "foundation/Observable.h"
#include "onboarding/OnboardingPages.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace corvane {
class KeyValueStore;
} // namespace corvane

namespace corvane::onboarding {

/// The page on screen and the road the user walks: the numbered pages first, then the page graph.
/// Knows nothing of what a page's forward action does beyond moving on; GUI thread only.
class OnboardingNavigation : public ObservableObject
{
    Q_OBJECT
public:
    /// `takesOnDevicePages` says whether the private mode would walk the on-device pages now;
    /// `complete` ends the onboarding when the road runs out.
    OnboardingNavigation(const KeyValueStore& defaults, std::function<bool()> takesOnDevicePages,
        std::function<void()> complete, QObject* parent = nullptr);

    Published<BoardingPageNFEnum> currentPage { this, BoardingPageNFEnum::welcomePage };
    /// Whether the last change of `currentPage` asked for the page fade (the fall-back to the
    /// first page of an earlier design did not).
    bool isPageChangeAnimated() const { return m_pageChangeAnimated; }
    /// Welcome, data sensitivity (until a level was chosen explicitly), storage.
    QList<BoardingPageNFEnum> visiblePages() const;
    /// "Step i of n": the page's place on the road the user walks from the welcome page to the
    /// closing page, as far as their choices so far tell it (the on-device pages count only
    /// while the private mode would take them); "Setup" for a page off that road.
    QString stepLabel(BoardingPageNFEnum page) const;
    /// That road: the numbered pages, then where each page's Next leads.
    QList<BoardingPageNFEnum> roadPages() const;
    /// One page back: along the numbered path, or the page graph's Back elsewhere; nothing on the
    /// first page.
    void previousPage() { moveToAdjacentPage(-1); }
    /// One page on, the same way; past the road's end the onboarding completes.
    void moveToAdjacentPage(int offset);
    void goToPage(BoardingPageNFEnum page, bool animated = true);
    /// The page after the current one on the numbered path, as the list stands now; past its end,
    /// the page graph's next page (none: the onboarding completes).
    std::optional<BoardingPageNFEnum> pageAfterCurrent() const;
    /// A page that turned out to have nothing to show (a quote that could not be fetched): the
    /// road goes past it from now on, its count leaves it out, and while it is the current page
    /// the user is taken on the way they were going, so Back never lands on it again.
    void passOver(BoardingPageNFEnum page);

    bool isEnableAccessPage() const { return currentPage.get() == BoardingPageNFEnum::superCommandPage; }
    bool isBrowserPermissionPage() const { return currentPage.get() == BoardingPageNFEnum::browserPermissionPage; }
    bool isBrainCreatePage() const { return currentPage.get() == BoardingPageNFEnum::createBrainPage; }

private:
    void show(BoardingPageNFEnum page, bool animated, bool back);
    /// The page of the graph `offset` steps from `page`, past the pages passed over.
    std::optional<BoardingPageNFEnum> linkedPage(BoardingPageNFEnum page, int offset) const;

    const KeyValueStore& m_defaults;
    std::function<bool()> m_takesOnDevicePages;
    std::function<void()> m_complete;
    bool m_pageChangeAnimated = true;
    /// The sensitivity page was on the road when the onboarding began: choosing there keeps it
    /// counted, so the total does not shrink under the user.
    bool m_sensitivityCounted = false;
    /// The last move went back: a page passed over while current goes on backwards too.
    bool m_wentBack = false;
    QList<BoardingPageNFEnum> m_passedOver;
};

} // namespace corvane::onboarding
