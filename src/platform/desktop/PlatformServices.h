#pragma once

#include <memory>

namespace corvane {

class AlertService;
class Analytics;
class Clipboard;
class Clock;
class CrashReporter;
class DesktopSearchIndex;
class RecordingDesktopSearchIndex;
class RecordingCrashReporter;
class GlobalHotKeys;
class RecordingHotKeys;
class InMemoryClipboard;
class InMemorySecretStore;
class LocalNotifications;
class LoginItem;
class PreviewImageCache;
class ManualClock;
class RecordingAnalytics;
class RecordingLoginItem;
class RecordingNotifications;
class ScriptedAlertService;
class FileChooser;
class ScriptedFileChooser;
class ScriptedRecognizer;
class ScriptedSpeechTranscriber;
class AudioCapture;
class AudioDecoder;
class ToneCapture;
class ScriptedAudioDecoder;
class ScriptedSpeechRecognizer;
class SpeechRecognizer;
class SecretStore;
class SpeechTranscriber;
class TextRecognizer;

/// The desktop facilities, chosen in one place: the program builds them with
/// `makeLinuxPlatformServices()`, tests with `makeTestPlatformServices()`, and everything else
/// receives them from its owner instead of reaching for a global.
struct PlatformServices
{
    std::shared_ptr<SecretStore> secrets;
    std::shared_ptr<Clipboard> clipboard;
    std::shared_ptr<Analytics> analytics;
    std::shared_ptr<AlertService> alerts;
    std::shared_ptr<Clock> clock;
    std::shared_ptr<LoginItem> loginItem;
    /// Text in images and scanned pages.
    std::shared_ptr<TextRecognizer> textRecognizer;
    /// Speech in the audio and video files of a brain: decoded, then recognised in English.
    std::shared_ptr<SpeechTranscriber> speech;
    /// Small pictures of brain files, cached for the program's life.
    std::shared_ptr<PreviewImageCache> previewImages;
    /// Notifications the program posts itself, and the user's clicks on them.
    std::shared_ptr<LocalNotifications> notifications;
    /// System-wide shortcuts; unavailable on Wayland and without a display.
    std::shared_ptr<GlobalHotKeys> hotKeys;
    /// Any audio or video file to 16 kHz mono samples.
    std::shared_ptr<AudioDecoder> audioDecoder;
    /// The one loaded speech model, shared by dictation and the parsers so it is loaded once.
    std::shared_ptr<SpeechRecognizer> speechRecognizer;
    /// The microphone, for dictation.
    std::shared_ptr<AudioCapture> audioCapture;
    /// Files and folders the user picks. The dialogs are widgets, so the program's window layer
    /// supplies it; this layer leaves it empty.
    std::shared_ptr<FileChooser> fileChooser;
    /// Crash and error reports, kept on this computer.
    std::shared_ptr<CrashReporter> crashReporter;
    /// The entries the desktop's own search finds (the presets), and the user's choice among them.
    std::shared_ptr<DesktopSearchIndex> searchIndex;
};

/// The program's facilities. Call on the GUI thread after the QGuiApplication exists (the
/// clipboard needs it). Usage events go to "usage-events.jsonl" in the application's data folder,
/// except under the test runner, where they go nowhere.
PlatformServices makeLinuxPlatformServices();
/// Only the layers that read documents (text recognition, audio decoding, speech), as
/// `makeLinuxPlatformServices` makes them: for tools that read files the way the program does.
PlatformServices makeLinuxRecognitionServices();

/// The test doubles, typed so that a test can script and inspect them; `services` holds the same
/// objects behind their interfaces.
struct TestPlatformServices
{
    std::shared_ptr<InMemorySecretStore> secrets;
    std::shared_ptr<InMemoryClipboard> clipboard;
    std::shared_ptr<RecordingAnalytics> analytics;
    std::shared_ptr<ScriptedAlertService> alerts;
    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<RecordingLoginItem> loginItem;
    /// Recognises no text until a test scripts its own.
    std::shared_ptr<ScriptedRecognizer> textRecognizer;
    std::shared_ptr<ScriptedSpeechTranscriber> speech;
    std::shared_ptr<RecordingNotifications> notifications;
    std::shared_ptr<RecordingHotKeys> hotKeys;
    /// Reads WAVE files as they are; recognises nothing until a test scripts it.
    std::shared_ptr<ScriptedAudioDecoder> audioDecoder;
    std::shared_ptr<ScriptedSpeechRecognizer> speechRecognizer;
    std::shared_ptr<ToneCapture> audioCapture;
    /// Cancels every choice until a test scripts one.
    std::shared_ptr<ScriptedFileChooser> fileChooser;
    std::shared_ptr<RecordingCrashReporter> crashReporter;
    std::shared_ptr<RecordingDesktopSearchIndex> searchIndex;
    PlatformServices services;
};

TestPlatformServices makeTestPlatformServices();

} // namespace corvane
