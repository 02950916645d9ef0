#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace corvane::onboarding {

/// The pages of the onboarding, by their stored integer.
enum class BoardingPageNFEnum
{
    welcomePage = 0,
    dataSensitivityPage = 3,
    iCloudStoragePage = 4,
    createBrainPage = 5,
    privacyModePage = 6,
    deviceCheckPage = 7,
    localModelChoicePage = 8,
    localModelDownloadPage = 9,
    askBrainPage = 10,
    completionPage = 11,
    userRolePage = 12,
    tryWithYourFilePage = 13,
    superCommandPage = 14,
    browserPermissionPage = 15,
    meetDuzevAriziPage = 16,
    /// The demo brain of the user's role with its live chat.
    seeInActionPage = 17,
    /// A quote from a user who works in the user's role.
    testimonialsPage = 18,
};

/// Every page, in raw-value order.
const QList<BoardingPageNFEnum>& allOnboardingPages();
int rawValue(BoardingPageNFEnum page);
/// None for an integer that is no page.
std::optional<BoardingPageNFEnum> onboardingPageFromRaw(int raw);

/// Where the container puts a page: filling the window, or on the white card.
enum class OnboardingPageLayer
{
    fullScreen,
    card,
};

/// One row of the page graph: where a page's plain Next and Back lead. Next and Back never fall
/// back to the first page: a page off the numbered path has its own neighbours here, the last
/// page of the numbered path leads on into them, and an absent `next` means the onboarding
/// completes.
struct OnboardingPageLink
{
    BoardingPageNFEnum page;
    OnboardingPageLayer layer;
    std::optional<BoardingPageNFEnum> next;
    /// Absent: Back does nothing (the first page).
    std::optional<BoardingPageNFEnum> back;
};

/// The graph of the pages: one row per page, in raw-value order. Welcome, data sensitivity and
/// storage walk the numbered path instead; past its end the storage row's `next` leads on.
const QList<OnboardingPageLink>& onboardingPageGraph();
/// The row of `page` (every page has one).
const OnboardingPageLink& onboardingPageLink(BoardingPageNFEnum page);

/// Private (on-device) or hybrid mode; raw values "private" and "hybrid".
enum class OnboardingPrivacyMode
{
    privateMode,
    hybrid,
};
QString rawValue(OnboardingPrivacyMode mode);
/// Exact, case-sensitive.
std::optional<OnboardingPrivacyMode> onboardingPrivacyModeFromRaw(const QString& raw);

/// Where brain data lives; raw values "icloud" and "local".
enum class OnboardingStorageOption
{
    icloud,
    local,
};
QString rawValue(OnboardingStorageOption option);
/// Exact, case-sensitive: "iCloud" is no option.
std::optional<OnboardingStorageOption> onboardingStorageOptionFromRaw(const QString& raw);

} // namespace corvane::onboarding
