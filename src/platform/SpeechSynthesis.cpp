/*
 * Reads texts aloud by running one espeak-ng process for each utterance, with voice settings as
 * arguments and the text on standard input. Processes delete themselves when they end; the
 * synthesizer remembers just the latest, which is the one stopSpeaking can end.
 */
#include "platform/SpeechSynthesis.h"

#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

namespace corvane {

SpeechSynthesizer::~SpeechSynthesizer() = default;

EspeakSpeechSynthesizer::EspeakSpeechSynthesizer(QString program)
    : m_program(std::move(program))
{ }

EspeakSpeechSynthesizer::~EspeakSpeechSynthesizer()
{
    stopSpeaking();
}

std::unique_ptr<EspeakSpeechSynthesizer> EspeakSpeechSynthesizer::find()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
    if (program.isEmpty()) {
        return nullptr;
    }
    return std::make_unique<EspeakSpeechSynthesizer>(program);
}

// Rate 0 gives 80 words a minute and 1 gives 270. Pitch multiplier 0.5 gives 25, while 2 would
// give 100 and is held at 99. A delay of 250 ms becomes a gap of 25; under 10 ms it becomes 0.
QStringList EspeakSpeechSynthesizer::arguments(const SpeechUtterance& utterance)
{
    // The ordinary rate (0.5) is the program's default of 175 words a minute; its pitch runs
    // 0 to 99 around a default of 50.
    const double rate = std::clamp(utterance.rate, 0.0, 1.0);
    const int wordsPerMinute = int(std::lround(80.0 + rate * 190.0));
    const int pitch = int(std::lround(std::clamp(50.0 * utterance.pitchMultiplier, 0.0, 99.0)));
    // The program pauses in units of 10 ms after each clause.
    const int gap = int(std::max<qint64>(0, utterance.postUtteranceDelay.count() / 10));
    return { QStringLiteral("-v"), utterance.language.toLower(), QStringLiteral("-s"), QString::number(wordsPerMinute),
        QStringLiteral("-p"), QString::number(pitch), QStringLiteral("-g"), QString::number(gap),
        QStringLiteral("--stdin") };
}

void EspeakSpeechSynthesizer::speak(const SpeechUtterance& utterance)
{
    auto* process = new QProcess();
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    // A program that fails to start never emits finished, so this is the deletion for that case.
    QObject::connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            process->deleteLater();
        }
    });
    m_process = process;
    process->start(m_program, arguments(utterance));
    process->write(utterance.text.toUtf8());
    // Closes once the buffered text is written; the end of input tells the program that the text
    // is complete.
    process->closeWriteChannel();
}

void EspeakSpeechSynthesizer::stopSpeaking()
{
    if (QPointer<QProcess> process = m_process) {
        m_process.clear();
        // Without its connections, the killed process cannot run the handlers above; the deletion
        // below takes their place.
        process->disconnect();
        process->kill();
        // Waits up to a second, blocking the calling thread, so the process is normally gone
        // before its object is deleted.
        process->waitForFinished(1000);
        process->deleteLater();
    }
}

} // namespace corvane
