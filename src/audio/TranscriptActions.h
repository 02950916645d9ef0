#pragma once

#include "foundation/Result.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

namespace corvane {

/// What the transcript's text actions reach outside the transcription window.
struct TranscriptActionServices
{
    /// One prompt to the chat feature's chosen model; the answer or the error.
    std::function<QCoro::Task<Result<QString>>(QString prompt, double temperature, int tokens)> complete;
    /// The titles of the user's snippets, in their order.
    std::function<QStringList()> snippets;
    /// The snippet's output for the text; empty when the snippet opened the chat instead.
    std::function<QCoro::Task<Result<QString>>(QString title, QString text)> runSnippet;
    /// The names of the user's brains, in their order.
    std::function<QStringList()> brains;
    /// Files the text into the brain; done once the brain has indexed it.
    std::function<QCoro::Task<Result<QString>>(QString brain, QString text, QString source)> addToBrain;
    /// Puts the text on the clipboard in the program's output format.
    std::function<void(QString text)> copyText;
    /// Brings back the window that was in front when the transcription window opened and pastes
    /// the text there; false when that window is gone.
    std::function<QCoro::Task<bool>(QString text)> pasteToSource;
};

/// The text actions over the transcription window's transcript: rewrite or translate it through
/// the AI engine, run a snippet on it, copy or paste it, add it to a brain. One action runs at a
/// time; a failed or empty answer keeps the transcript and says what went wrong. GUI thread only.
class TranscriptActions : public QObject
{
    Q_OBJECT
public:
    TranscriptActions(TranscriptActionServices services, QString dateString, QObject* parent = nullptr);

    /// Convert option title to its instruction, in menu order.
    static const QMap<QString, QString>& convertOptions();
    static const QStringList& translateOptions();
    /// The instruction, the input block with the transcript unchanged, and the output cue.
    static QString buildPrompt(const QString& instruction, const QString& transcript);
    static constexpr double temperature = 0.2;
    static constexpr int tokenLimit = 2500;
    /// How long the success notice stays.
    static constexpr std::chrono::milliseconds noticeDuration { 3000 };

    const QString& transcription() const { return m_transcription; }
    void setTranscription(const QString& text);
    bool processing() const { return m_processing; }
    bool saved() const { return m_saved; }
    /// What the last action could not do, or a note on what it did instead; empty otherwise.
    const QString& errorText() const { return m_errorText; }
    const QString& dateString() const { return m_dateString; }

    QStringList snippetTitles() const;
    /// The brains offered, leaving out the ones the program made for itself ("xauto…").
    QStringList brainChoices() const;

    QCoro::Task<void> applyConvert(QString name);
    QCoro::Task<void> applyTranslate(QString name);
    QCoro::Task<void> applySnippet(QString snippet);
    void copy();
    QCoro::Task<void> paste();
    QCoro::Task<void> addToBrain(QString name);
    void saveStatusMessage();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> rewrite(QString prompt);
    bool begin();
    void finish(const QString& error = QString());

    TranscriptActionServices m_services;
    QString m_dateString;
    QString m_transcription;
    QString m_errorText;
    bool m_processing = false;
    bool m_saved = false;
};

} // namespace corvane
