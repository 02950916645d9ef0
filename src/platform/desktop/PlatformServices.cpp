#include "platform/desktop/PlatformServices.h"

#include "foundation/DebugLog.h"
#include "platform/AlertService.h"
#include "platform/Analytics.h"
#include "platform/AudioCapture.h"
#include "platform/AudioDecoder.h"
#include "platform/Cld2LanguageIdentifier.h"
#include "platform/Clock.h"
#include "platform/CrashReporter.h"
#include "platform/DesktopSearchProvider.h"
#include "platform/FileChooser.h"
#include "platform/GlobalHotKeys.h"
#include "platform/InMemoryClipboard.h"
#include "platform/InMemorySecretStore.h"
#include "platform/LinuxSecretStore.h"
#include "platform/LocalNotifications.h"
#include "platform/LoginItem.h"
#include "platform/PocketSphinxRecognizer.h"
#include "platform/SpeechTranscription.h"
#include "platform/desktop/PreviewImageCache.h"
#include "platform/desktop/QtAudioCapture.h"
#include "platform/desktop/SystemClipboard.h"
#include "platform/desktop/TextRecognition.h"
#include "platform/desktop/X11HotKeys.h"

#include <QStandardPaths>

namespace corvane {

PlatformServices makeLinuxRecognitionServices()
{
    PlatformServices services;
    services.textRecognizer = std::make_shared<TesseractRecognizer>();
    services.audioDecoder = std::make_shared<FfmpegAudioDecoder>();
    // The English engine writes any speech as English words: "auto" keeps only what reads as English.
    // The speech catalogue puts the chosen whisper model's engine in its place.
    services.speechRecognizer
        = std::make_shared<SwitchableSpeechRecognizer>(std::make_shared<LanguageCheckedRecognizer>(
            std::make_shared<PocketSphinxRecognizer>(), std::make_shared<Cld2LanguageIdentifier>()));
    services.speech = std::make_shared<RecognizingTranscriber>(services.audioDecoder, services.speechRecognizer);
    return services;
}

PlatformServices makeLinuxPlatformServices()
{
    PlatformServices services = makeLinuxRecognitionServices();
    services.clock = std::make_shared<SystemClock>();
    services.secrets = std::make_shared<LinuxSecretStore>();
    services.clipboard = std::make_shared<SystemClipboard>();
    services.alerts = std::make_shared<SignalAlertService>();
    services.loginItem = std::make_shared<XdgAutostartLoginItem>(XdgAutostartLoginItem::forThisProgram());
    services.audioCapture = std::make_shared<QtAudioCapture>();
    services.previewImages = PreviewImageCache::makeForFiles();
    services.notifications = std::make_shared<FreedesktopNotifications>(QStringLiteral("Corvane"));
    services.hotKeys = createGlobalHotKeys();
    services.searchIndex = std::make_shared<DesktopSearchProvider>();
    services.crashReporter = std::make_shared<LocalCrashLog>(
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/crash-reports"));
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
    doubles.audioDecoder = std::make_shared<ScriptedAudioDecoder>();
    doubles.audioCapture = std::make_shared<ToneCapture>();
    doubles.speechRecognizer
        = std::make_shared<ScriptedSpeechRecognizer>([](std::span<const float>, const QString&) -> Result<QString> {
              return speechError(SpeechError::Engine, QStringLiteral("No transcript was scripted."));
          });
    doubles.hotKeys = std::make_shared<RecordingHotKeys>();
    doubles.services = PlatformServices { doubles.secrets, doubles.clipboard, doubles.analytics, doubles.alerts,
        doubles.clock, doubles.loginItem, doubles.textRecognizer, doubles.speech, PreviewImageCache::makeForFiles() };
    doubles.notifications = std::make_shared<RecordingNotifications>();
    doubles.services.notifications = doubles.notifications;
    doubles.services.hotKeys = doubles.hotKeys;
    doubles.services.audioDecoder = doubles.audioDecoder;
    doubles.fileChooser = std::make_shared<ScriptedFileChooser>();
    doubles.services.fileChooser = doubles.fileChooser;
    doubles.crashReporter = std::make_shared<RecordingCrashReporter>();
    doubles.services.crashReporter = doubles.crashReporter;
    doubles.searchIndex = std::make_shared<RecordingDesktopSearchIndex>();
    doubles.services.searchIndex = doubles.searchIndex;
    doubles.services.speechRecognizer = doubles.speechRecognizer;
    doubles.services.audioCapture = doubles.audioCapture;
    return doubles;
}

} // namespace corvane
