#pragma once

namespace corvane {

/// Where the program sends the user for support and for the companion iOS application. These are
/// deployment values: change them here, in one place, for another deployment.
struct AppURLs
{
    static constexpr const char16_t* supportEmail = u"support@corvane.app";
    static constexpr const char16_t* supportEmailURL = u"mailto:support@corvane.app?subject=Corvane%20Question";
    static constexpr const char16_t* iOSAppStore = u"https://apps.apple.com/app/corvane/id6450000000";
    static constexpr const char16_t* iOSQRCode = u"https://assets.corvane.app/iOSAppStore.png";
    /// The help site the agent's support answers point to when the support service is out of reach.
    static constexpr const char16_t* supportSite = u"https://help.corvane.app";
    static constexpr const char16_t* iOSSupport = u"https://help.corvane.app/articles/using-brains-on-ios";
    /// The tutorial video of the integrations page ("Watch Video").
    static constexpr const char16_t* integrationsVideo = u"https://help.corvane.app/videos/integrations";
};

} // namespace corvane
