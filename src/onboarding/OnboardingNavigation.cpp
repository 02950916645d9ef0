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
    for (std::optional<BoardingPageNFEnum> next = linkedPage(road.last(), 1); next && !road.contains(*next);
         next = linkedPage(road.last(), 1)) {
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
    show(page, animated, false);
}

void OnboardingNavigation::show(BoardingPageNFEnum page, bool animated, bool back)
{
    m_pageChangeAnimated = animated;
    // Set before the page is: a page that gives way as it is built asks which way the user went.
    m_wentBack = back;
    currentPage.set(page);
}

std::optional<BoardingPageNFEnum> OnboardingNavigation::linkedPage(BoardingPageNFEnum page, int offset) const
{
    std::optional<BoardingPageNFEnum> target = page;
    // Each page is passed over at most once, so the walk ends even on a graph with a loop.
    for (qsizetype skipped = 0; target && skipped <= m_passedOver.size(); ++skipped) {
        const OnboardingPageLink& link = onboardingPageLink(*target);
        target = offset > 0 ? link.next : link.back;
        if (!target || !m_passedOver.contains(*target)) {
            return target;
        }
    }
    return std::nullopt;
}

void OnboardingNavigation::passOver(BoardingPageNFEnum page)
{
    if (!m_passedOver.contains(page)) {
        m_passedOver.append(page);
    }
    if (currentPage.get() == page) {
        moveToAdjacentPage(m_wentBack ? -1 : 1);
    }
}

std::optional<BoardingPageNFEnum> OnboardingNavigation::pageAfterCurrent() const
{
    const QList<BoardingPageNFEnum> pages = visiblePages();
    const qsizetype at = pages.indexOf(currentPage.get());
    if (at >= 0 && at + 1 < pages.size()) {
        return pages.at(at + 1);
    }
    // Past the end of the numbered path the road goes on where the page graph says.
    return linkedPage(currentPage.get(), 1);
}

void OnboardingNavigation::moveToAdjacentPage(int offset)
{
    const QList<BoardingPageNFEnum> pages = visiblePages();
    const qsizetype at = pages.indexOf(currentPage.get());
    if (at < 0) {
        // A page off the numbered path walks its own row of the page graph instead.
        const std::optional<BoardingPageNFEnum> target = linkedPage(currentPage.get(), offset);
        if (target) {
            show(*target, true, offset < 0);
        } else if (offset > 0) {
            m_complete();
        }
        return;
    }
    const qsizetype target = at + offset;
    if (target >= 0 && target < pages.size()) {
        show(pages.at(target), true, offset < 0);
    } else if (offset > 0 && target >= pages.size()) {
        if (const std::optional<BoardingPageNFEnum> onward = linkedPage(currentPage.get(), 1)) {
            goToPage(*onward);
        } else {
            m_complete();
        }
    }
}

} // namespace corvane::onboarding

#include "moc_OnboardingNavigation.cpp"
