#include "onboarding/OnboardingPages.h"

#include <algorithm>

namespace corvane::onboarding {

const QList<BoardingPageNFEnum>& allOnboardingPages()
{
    using enum BoardingPageNFEnum;
    static const QList<BoardingPageNFEnum> pages { welcomePage, dataSensitivityPage, iCloudStoragePage, createBrainPage,
        privacyModePage, deviceCheckPage, localModelChoicePage, localModelDownloadPage, askBrainPage, completionPage,
        userRolePage, tryWithYourFilePage, superCommandPage, browserPermissionPage, meetDuzevAriziPage, seeInActionPage,
        testimonialsPage };
    return pages;
}

int rawValue(BoardingPageNFEnum page)
{
    return static_cast<int>(page);
}

std::optional<BoardingPageNFEnum> onboardingPageFromRaw(int raw)
{
    for (BoardingPageNFEnum page : allOnboardingPages()) {
        if (rawValue(page) == raw) {
            return page;
        }
    }
    return std::nullopt;
}

const QList<OnboardingPageLink>& onboardingPageGraph()
{
    using enum OnboardingPageLayer;
    using enum BoardingPageNFEnum;
    // Past the numbered path the road goes on: meet the brain, the role, a quote from a user in that role, the demo
    // brain of that role, the user's first brain and its files, the mode (with the on-device branch), the ask page, the
    // two permissions and the closing page. The numbered pages' Next and Back walk the visible list; only the storage
    // page, its last entry, leads on into the road.
    static const QList<OnboardingPageLink> graph {
        { welcomePage, fullScreen, std::nullopt, std::nullopt },
        { dataSensitivityPage, fullScreen, std::nullopt, std::nullopt },
        { iCloudStoragePage, fullScreen, meetDuzevAriziPage, std::nullopt },
        { createBrainPage, fullScreen, tryWithYourFilePage, seeInActionPage },
        { privacyModePage, card, askBrainPage, tryWithYourFilePage },
        { deviceCheckPage, card, localModelChoicePage, privacyModePage },
        { localModelChoicePage, card, localModelDownloadPage, deviceCheckPage },
        { localModelDownloadPage, card, askBrainPage, localModelChoicePage },
        { askBrainPage, card, superCommandPage, privacyModePage },
        { completionPage, card, std::nullopt, browserPermissionPage },
        { userRolePage, card, testimonialsPage, meetDuzevAriziPage },
        { tryWithYourFilePage, card, privacyModePage, createBrainPage },
        { superCommandPage, card, browserPermissionPage, askBrainPage },
        { browserPermissionPage, card, completionPage, superCommandPage },
        { meetDuzevAriziPage, fullScreen, userRolePage, iCloudStoragePage },
        { seeInActionPage, fullScreen, createBrainPage, testimonialsPage },
        { testimonialsPage, card, seeInActionPage, userRolePage },
    };
    return graph;
}

const OnboardingPageLink& onboardingPageLink(BoardingPageNFEnum page)
{
    const QList<OnboardingPageLink>& graph = onboardingPageGraph();
    const auto found = std::find_if(
        graph.begin(), graph.end(), [page](const OnboardingPageLink& link) { return link.page == page; });
    return *found;
}

QString rawValue(OnboardingPrivacyMode mode)
{
    return mode == OnboardingPrivacyMode::privateMode ? QStringLiteral("private") : QStringLiteral("hybrid");
}

std::optional<OnboardingPrivacyMode> onboardingPrivacyModeFromRaw(const QString& raw)
{
    if (raw == QLatin1String("private")) {
        return OnboardingPrivacyMode::privateMode;
    }
    if (raw == QLatin1String("hybrid")) {
        return OnboardingPrivacyMode::hybrid;
    }
    return std::nullopt;
}

QString rawValue(OnboardingStorageOption option)
{
    return option == OnboardingStorageOption::icloud ? QStringLiteral("icloud") : QStringLiteral("local");
}

std::optional<OnboardingStorageOption> onboardingStorageOptionFromRaw(const QString& raw)
{
    if (raw == QLatin1String("icloud")) {
        return OnboardingStorageOption::icloud;
    }
    if (raw == QLatin1String("local")) {
        return OnboardingStorageOption::local;
    }
    return std::nullopt;
}

} // namespace corvane::onboarding
