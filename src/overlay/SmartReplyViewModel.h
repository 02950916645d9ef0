#pragma once

#include "foundation/Observable.h"
#include "foundation/Result.h"

#include <QStringList>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

namespace corvane {
class Clipboard;
class KeyValueStore;
class SyntheticKeys;
class WindowSystem;
} // namespace corvane

namespace corvane::overlay {

/// The three choices the smart reply window lists.
enum class SmartReplyOptions
{
    response,
    tone,
    brain,
};

/// A brain the reply may draw its context from.
struct BrainChoice
{
    QUuid id;
    QString name;
};

/// What a smart reply needs from the rest of the program; the shell implements it over the engine
/// and the retrieval. GUI thread.
class SmartReplyServices
{
public:
    virtual ~SmartReplyServices();
    /// The context the brain holds for `text` ("" when none), or why the brain could not be asked.
    /// The search's helper requests are redacted in the scope of `conversation`, the reply's.
    virtual QCoro::Task<Result<QString>> brainContext(QUuid brain, QString text, QString conversation) = 0;
    /// One answer of the content model to `prompt` at temperature 0.2, 1000 tokens; the prompt
    /// passes the redaction like every request, under the setting of `brain` when it holds that
    /// brain's context, in the scope of `conversation`. The answer or the error, never an error as
    /// text.
    virtual QCoro::Task<Result<QString>> complete(QString prompt, std::optional<QUuid> brain, QString conversation) = 0;
    /// The instruction for a built-in tone, the style sample block of the user's own, or "".
    virtual QString toneExamples(const QString& tone) = 0;
    /// "Write it in {language}." filled with the language of `text`.
    virtual QString languagePrompt(const QString& text) = 0;
};

struct SmartReplyEnvironment
{
    KeyValueStore& settings;
    Clipboard& clipboard;
    WindowSystem& windows;
    SyntheticKeys& keys;
    SmartReplyServices& services;
};

/// The choices a run starts with; later clicks do not change a run under way.
struct SmartReplyChoices
{
    QString appType;
    QString replyType;
    QString tone;
    QString response;
    QString hint;
    QString inputText;
    QString threadText;
    std::optional<QUuid> brain;
    bool insert = false;
};

/// The smart reply prompt with the program's words marked (`programText`): unmarked, it is what the
/// model receives before redaction, which rewrites only the user's parts.
QString smartReplyPrompt(
    const SmartReplyChoices& choices, const QString& toneBlock, const QString& context, const QString& threadLanguage);

/// The state and logic behind the smart reply window: the reply kind for the source application,
/// the choices (response, tone, brain, hint, language, insertion), and Generate: one run at a time,
/// with the choices captured when it starts. The answer goes to the window and the clipboard; with
/// insertion on, the window closes and the reply is pasted once the remembered window is in front
/// again, else it stays on the clipboard with a notice. An error is shown and neither copied nor
/// pasted. GUI thread.
class SmartReplyViewModel : public ObservableObject
{
    Q_OBJECT
public:
    static inline const QString noBrain = QStringLiteral("-None-");

    SmartReplyViewModel(SmartReplyEnvironment environment, QString appType, QObject* parent = nullptr);
    ~SmartReplyViewModel() override;

    Published<bool> templateLoading { this, false };
    Published<QString> appType { this };
    Published<QString> inputLang { this };
    Published<QString> modeSelected { this, QStringLiteral("Professional") };
    Published<QString> brainSelected { this };
    Published<QString> replyTone { this, QStringLiteral("Positive") };
    Published<int> activePos { this, 0 };
    Published<QString> inputHintPlaceholder { this, QStringLiteral("Type your hint") };
    Published<QString> inputHint { this };
    Published<QString> replyType { this, QStringLiteral("Email") };
    Published<bool> checkStateInsert { this, false };
    Published<double> viewHeight { this, 450.0 };
    /// The reply of the last run ("" before it).
    Published<QString> outputText { this };
    /// Why the last run gave no reply ("" when it did).
    Published<QString> errorText { this };

    /// The incoming message and the mail thread it belongs to.
    QString inputText;
    QString threadText;
    bool isFromSuperCommand = false;
    /// The window the reply goes back to, remembered when the window opened.
    std::optional<qint64> previousWindow;
    /// The user's own tones and brains, for the option lists.
    QStringList customTones;
    QList<BrainChoice> brainChoices;
    /// The visible height of the screen, for the grown window (none without a screen).
    std::optional<int> visibleScreenHeight;
    /// How long the paste waits for the remembered window to come back to the front.
    std::chrono::milliseconds activationWait { 2000 };

    void initalLoad();
    QString getReplyType(const QString& type);
    QStringList getReplyOption(SmartReplyOptions option) const;
    void userTappedReplyTone(const QString& value, SmartReplyOptions option);
    bool isSmartFillActive() const;
    /// A run is under way.
    bool isGenerating() const { return m_running; }

    /// Generate (`insert` false) or Smart Fill (`insert` true): starts a run unless one is under
    /// way. Resolves when the run has delivered.
    QCoro::Task<void> generate(bool insert);
    /// Puts the reply on the clipboard.
    void copyReply();
    /// Puts the reply on the clipboard, asks the window to close and pastes the reply once the
    /// remembered window is in front again; otherwise leaves it on the clipboard with a notice.
    QCoro::Task<void> insertReply();

Q_SIGNALS:
    /// The window should close (a reply about to be pasted).
    void closeRequested();
    /// A word for the user (the reply stayed on the clipboard, the run failed).
    void notice(const QString& text);

private:
    /// The brain the choice names: none for "-None-", an unknown or an ambiguous name.
    std::optional<QUuid> brainFor(const QString& name) const;
    QCoro::Task<void> deliver(SmartReplyChoices choices, QString answer);

    SmartReplyEnvironment m_environment;
    bool m_running = false;
    /// The reply window's one conversation: its brain search and its answers number each person
    /// alike, so a name the user's message gives twice leaves as one placeholder.
    const QString m_conversation = QUuid::createUuid().toString(QUuid::WithoutBraces);
};

} // namespace corvane::overlay
