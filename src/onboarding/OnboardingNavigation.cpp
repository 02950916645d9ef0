#include "onboarding/OnboardingNavigation.h"

#include "foundation/KeyValueStore.h"
#include "redaction/DataSensitivity.h"

namespace corvane::onboarding {

OnboardingNavigation::OnboardingNavigation(const KeyValueStore& defaults, std::function<bool()> takesOnDevicePages,
    std::function<void()> complete, QObject* parent)
    : ObservableObject(parent)
    , m_defaults(defaults)
    , m_takesOnDevicePages(std::move(takesOnDevicePages))
    , m_complete(std::move(complete))
    , m_sensitivityCounted(!defaults.boolValue(DataSensitivityStore::explicitKey))
{ }

QList<BoardingPageNFEnum> OnboardingNavigation::visiblePages() const
{
    QList<BoardingPageNFEnum> pages { BoardingPageNFEnum::welcomePage };
    if (!m_defaults.boolValue(DataSensitivityStore::explicitKey)) {
        pages.append(BoardingPageNFEnum::dataSensitivityPage);
    }
    pages.append(BoardingPageNFEnum::iCloudStoragePage);
    return pages;
}

QList<BoardingPageNFEnum> OnboardingNavigation::roadPages() const
{
    QList<BoardingPageNFEnum> road = visiblePages();
    if (m_sensitivityCounted && !road.contains(BoardingPageNFEnum::dataSensitivityPage) && !road.isEmpty()) {
        road.insert(1, BoardingPageNFEnum::dataSensitivityPage);
    }
    if (road.isEmpty()) {
        return road;
    }
    const bool onDevice = m_takesOnDevicePages();
    for (std::optional<BoardingPageNFEnum> next = onboardingPageLink(road.last()).next; next && !road.contains(*next);
         next = onboardingPageLink(road.last()).next) {
        road.append(*next);
        // The mode page leads into the on-device pages only when the private mode takes them.
        if (*next == BoardingPageNFEnum::privacyModePage && onDevice) {
            road.append(BoardingPageNFEnum::deviceCheckPage);
        }
    }
    return road;
}

QString OnboardingNavigation::stepLabel(BoardingPageNFEnum page) const
{
    const QList<BoardingPageNFEnum> pages = roadPages();
    const qsizetype at = pages.indexOf(page);
    if (at < 0) {
        return QStringLiteral("Setup");
    }
    return QStringLiteral("Step %1 of %2").arg(at + 1).arg(pages.size());
}

void OnboardingNavigation::goToPage(BoardingPageNFEnum page, bool animated)
{
    m_pageChangeAnimated = animated;
    currentPage.set(page);
}

std::optional<BoardingPageNFEnum> OnboardingNavigation::pageAfterCurrent() const
{
    const QList<BoardingPageNFEnum> pages = visiblePages();
    const qsizetype at = pages.indexOf(currentPage.get());
    if (at >= 0 && at + 1 < pages.size()) {
        return pages.at(at + 1);
    }
    // Past the end of the numbered path the road goes on where the page graph says.
    return onboardingPageLink(currentPage.get()).next;
}

void OnboardingNavigation::moveToAdjacentPage(int offset)
{
    const QList<BoardingPageNFEnum> pages = visiblePages();
    const qsizetype at = pages.indexOf(currentPage.get());
    if (at < 0) {
        // A page off the numbered path walks its own row of the page graph instead.
        const OnboardingPageLink& link = onboardingPageLink(currentPage.get());
        const std::optional<BoardingPageNFEnum> target = offset > 0 ? link.next : link.back;
        if (target) {
            goToPage(*target);
        } else if (offset > 0) {
            m_complete();
        }
        return;
    }
    const qsizetype target = at + offset;
    if (target >= 0 && target < pages.size()) {
        goToPage(pages.at(target));
    } else if (offset > 0 && target >= pages.size()) {
        if (const std::optional<BoardingPageNFEnum> onward = onboardingPageLink(currentPage.get()).next) {
            goToPage(*onward);
        } else {
            m_complete();
        }
    }
}

} // namespace corvane::onboarding

#include "moc_OnboardingNavigation.cpp"
