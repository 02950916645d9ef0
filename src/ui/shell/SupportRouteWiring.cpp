#include "ui/shell/SupportRouteWiring.h"

#include "brain/BrainViewModel.h"
#include "brain/indexing/FilePathHub.h"
#include "chat/ViewModel.h"
#include "engagement/TipEngine.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/Tasks.h"
#include "foundation/UserDefaults.h"
#include "host/HostPointer.h"
#include "host/SupportHost.h"
#include "host/WindowRequests.h"
#include "mainwindow/InstallationMail.h"
#include "platform/desktop/DesktopLinks.h"
#include "platform/desktop/PlatformServices.h"
#include "process/DynamicMenus.h"
#include "support/SmartTips.h"
#include "support/SupportChatManager.h"
#include "text/AppURLs.h"
#include "text/Edition.h"
#include "ui/chat/screen/SpotlightAnchor.h"
#include "ui/chat/screen/UnifiedChatHeaderView.h"
#include "ui/support/SmartTipViews.h"
#include "ui/support/SupportChatScreenView.h"

#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace corvane::ui {

namespace {

support::SupportChatContext windowContext(SupportHost& delegate)
{
    support::SupportChatContext context = support::SupportChatContext::forPane(
        u"Support"_s, QDateTime::currentDateTimeUtc(), delegate.supportSystemFacts());
    if (BrainViewModel* brains = delegate.brains()) {
        if (const std::optional<BrainItemNew>& brain = brains->selectedBrain.get()) {
            context.brainName = brain->name;
            context.brainId = brain->brainId;
        }
        QStringList kinds;
        for (const BrainFiles& file : brains->topLevelRows().brainFilesArray.get()) {
            kinds.append(file.type.value_or(u"Unknown"_s));
        }
        context.openFiles = kinds;
    }
    context.chatId = delegate.chatSession().currentUUID();
    return context;
}

// "Try Now" asks the program's own window openers through the delegate's requests.
class DelegateSmartTipRoutes : public support::SmartTipRoutes
{
public:
    explicit DelegateSmartTipRoutes(SupportHost& delegate)
        : m_delegate(&delegate)
    { }

    void openMainWindow(const QString& route, const QString& brainName, bool) override
    {
        if (!m_delegate) {
            return;
        }
        if (!brainName.isEmpty()) {
            Q_EMIT m_delegate->windowRequests().brainChatRequested(brainName, QUuid());
        } else {
            Q_EMIT m_delegate->windowRequests().mainWindowRequested(route);
        }
    }
    void openCommandBar() override
    {
        if (m_delegate) {
            Q_EMIT m_delegate->windowRequests().commandPaletteRequested();
        }
    }
    void openOfflineAIPreferences() override
    {
        if (m_delegate) {
            Q_EMIT m_delegate->windowRequests().preferencesRequested(u"Offline AI"_s);
        }
    }
    bool openUrl(const QUrl& url) override
    {
        return m_delegate && DesktopLinks(m_delegate->platform().alerts).open(url);
    }

private:
    HostPointer<SupportHost> m_delegate;
};

} // namespace

void placeSmartTipCard(SupportHost& delegate, QWidget* host)
{
    auto* header = host->findChild<UnifiedChatHeaderView*>();
    const std::shared_ptr<UserDefaults> defaults = delegate.defaults();
    if (!header || !delegate.http() || !defaults) {
        return;
    }
    support::SmartTipServices services;
    services.http = delegate.http();
    services.defaults = defaults;
    services.synced = delegate.synced();
    QPointer<BrainViewModel> brains(delegate.brains());
    services.brainNames = [brains] {
        QStringList names;
        for (const BrainItemNew& brain : brains ? brains->brain.get() : QList<BrainItemNew>()) {
            names.append(brain.name.value_or(QString()));
        }
        return names;
    };
    std::shared_ptr<FilePathHub> paths = delegate.brainPaths();
    services.brainsFolder = [paths] {
        return paths ? paths->getBrainsDirectory() : QString();
    };
    HostPointer<SupportHost> owner(&delegate);
    services.hasSnippets = [owner] {
        // The snippets the menus and shortcuts were last built from.
        return owner && owner->dynamicMenus() && !owner->dynamicMenus()->getSnipps().isEmpty();
    };
    services.routes = std::make_shared<DelegateSmartTipRoutes>(delegate);
    services.random = [] {
        return int(QRandomGenerator::global()->bounded(100001));
    };
    auto model = std::make_unique<support::SmartTipViewModel>(std::move(services));
    support::SmartTipViewModel* loading = model.get();

    SmartTipSheetServices sheet;
    sheet.openUrl = DesktopLinks(delegate.platform().alerts).opener();
    sheet.makeVideo = [](const QUrl& embed, QWidget* parent) -> QWidget* {
        return new WebView(embed.toString(), parent);
    };
    const QString supportAddress = defaults->stringValue(u"supportEmailAddress"_s);
    sheet.contactUrl
        = support::supportEmailUrl(supportAddress, u"Corvane Onboarding Support"_s, delegate.supportSystemFacts());
    sheet.meetingUrl = defaults->stringValue(u"supportMeetingURL"_s);
    const QString videoHost = defaults->stringValue(support::smartTipKeys::videoEmbedHost);
    if (!videoHost.isEmpty()) {
        sheet.videoHost = videoHost;
    }
    sheet.reportHasTips = [defaults](bool any) {
        engagement::storeTipFlag(*defaults, chat::InAppTip::SmartTipsTip, engagement::TipEngine::hasSmartTips, any);
    };
    auto* card = new SmartTipView(std::move(model), std::move(sheet));
    attachTip(card, chat::InAppTip::SmartTipsTip);
    header->addAccessory(card);
    detach(loading->load(), u"Smart tips catalogue"_s);
}

QWidget* makeSupportScreen(SupportHost& delegate, QWidget* parent)
{
    support::SupportChatManager& manager = delegate.supportChat();
    const std::shared_ptr<UserDefaults> defaults = delegate.defaults();
    SupportScreenServices services;
    services.defaults = defaults;
    services.alerts = delegate.platform().alerts.get();
    services.facts = [app = &delegate] {
        return app->supportSystemFacts();
    };
    services.openUrl = DesktopLinks(delegate.platform().alerts).opener();
    services.docsUrl = defaults->stringValue(supportPages::docsUrl);
    services.videosUrl = defaults->stringValue(supportPages::videosUrl);
    // The help site's questions and answers, where no support service answers them here.
    services.faqUrl = services.docsUrl.isEmpty() ? QString::fromUtf16(AppURLs::supportSite) : services.docsUrl;
    services.supportAddress = defaults->stringValue(supportEmailAddressKey, QString::fromUtf16(AppURLs::supportEmail));
    services.tovaloEdition = isTovalo();
    return new SupportChatScreenView(manager, windowContext(delegate), std::move(services), parent);
}

} // namespace corvane::ui
