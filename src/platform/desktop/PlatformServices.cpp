#include "platform/desktop/PlatformServices.h"

#include "foundation/DebugLog.h"
#include "platform/AlertService.h"
#include "platform/Analytics.h"
#include "platform/Clock.h"
#include "platform/GlobalHotKeys.h"
#include "platform/InMemoryClipboard.h"
#include "platform/InMemorySecretStore.h"
#include "platform/LinuxSecretStore.h"
#include "platform/LocalNotifications.h"
#include "platform/LoginItem.h"
#include "platform/SpeechTranscription.h"
#include "platform/desktop/GlobalHotKeysX11.h"
#include "platform/desktop/PreviewImages.h"
#include "platform/desktop/SystemClipboard.h"
#include "platform/desktop/TextRecognition.h"

#include <QStandardPaths>

namespace corvane {

PlatformServices makeLinuxPlatformServices()
{
    PlatformServices services;
    services.clock = std::make_shared<SystemClock>();
    services.secrets = std::make_shared<LinuxSecretStore>();
    services.clipboard = std::make_shared<SystemClipboard>();
    services.alerts = std::make_shared<SignalAlertService>();
    services.loginItem = std::make_shared<XdgAutostartLoginItem>(XdgAutostartLoginItem::forThisProgram());
    services.textRecognizer = std::make_shared<TesseractRecognizer>();
    services.speech = std::make_shared<UnavailableSpeechTranscriber>();
    services.previewImages = PreviewImageCache::makeForFiles();
    services.notifications = std::make_shared<FreedesktopNotifications>(QStringLiteral("Corvane"));
    services.hotKeys = createGlobalHotKeys();
    if (isRunningTests()) {
        services.analytics = std::make_shared<NullAnalytics>();
    } else {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        services.analytics
            = std::make_shared<FileAnalytics>(folder + QStringLiteral("/usage-events.jsonl"), services.clock);
    }
    return services;
}

TestPlatformServices makeTestPlatformServices()
{
    TestPlatformServices doubles;
    doubles.secrets = std::make_shared<InMemorySecretStore>();
    doubles.clipboard = std::make_shared<InMemoryClipboard>();
    doubles.analytics = std::make_shared<RecordingAnalytics>();
    doubles.alerts = std::make_shared<ScriptedAlertService>();
    doubles.clock = std::make_shared<ManualClock>();
    doubles.loginItem = std::make_shared<RecordingLoginItem>();
    doubles.textRecognizer = std::make_shared<ScriptedRecognizer>([](const QImage&) { return RecognizedText {}; });
    doubles.speech = std::make_shared<ScriptedSpeechTranscriber>(
        [](const QString&) {
            return Transcript { {}, QStringLiteral("No transcript was scripted.") };
        },
        false);
    doubles.hotKeys = std::make_shared<RecordingHotKeys>();
    doubles.services = PlatformServices { doubles.secrets, doubles.clipboard, doubles.analytics, doubles.alerts,
        doubles.clock, doubles.loginItem, doubles.textRecognizer, doubles.speech, PreviewImageCache::makeForFiles() };
    doubles.notifications = std::make_shared<RecordingNotifications>();
    doubles.services.notifications = doubles.notifications;
    doubles.services.hotKeys = doubles.hotKeys;
    return doubles;
}

} // namespace corvane
