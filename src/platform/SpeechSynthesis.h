#pragma once

#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>

namespace corvane {

/// One text to read aloud and how to read it.
struct SpeechUtterance
{
    QString text;
    /// A BCP 47 tag ("en-US").
    QString language = QStringLiteral("en-US");
    /// 0 (slowest) to 1 (fastest); 0.5 is the ordinary speaking rate.
    double rate = 0.5;
    /// 0.5 to 2; 1 is the voice's own pitch.
    double pitchMultiplier = 1.0;
    /// Silence after the text.
    std::chrono::milliseconds postUtteranceDelay { 0 };
};

/// Reads texts aloud. GUI thread.
class SpeechSynthesizer
{
public:
    virtual ~SpeechSynthesizer();
    /// Starts reading; what was being read before goes on unless stopped first.
    virtual void speak(const SpeechUtterance& utterance) = 0;
    /// Ends the reading at once, not at the next word.
    virtual void stopSpeaking() = 0;
};

/// Reads aloud through the desktop's eSpeak NG program. The text goes to the program's standard
/// input, never onto its command line.
class EspeakSpeechSynthesizer final : public SpeechSynthesizer
{
public:
    explicit EspeakSpeechSynthesizer(QString program);
    ~EspeakSpeechSynthesizer() override;

    /// The synthesizer when the program is installed; none otherwise.
    static std::unique_ptr<EspeakSpeechSynthesizer> find();
    /// The program's arguments for an utterance (its text excluded).
    static QStringList arguments(const SpeechUtterance& utterance);

    void speak(const SpeechUtterance& utterance) override;
    void stopSpeaking() override;

private:
    QString m_program;
    QPointer<QProcess> m_process;
};

} // namespace corvane
