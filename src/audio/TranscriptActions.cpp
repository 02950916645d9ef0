/*
 * Holds one transcript and runs actions on it through the callbacks in m_services: AI rewriting,
 * snippets, copying, pasting and adding to a brain. An asynchronous action passes begin(), which
 * sets m_processing, and ends in finish(), which clears it, stores the error text and emits
 * changed(). Converting and translating build a prompt and share rewrite() for the model call.
 * After awaiting a service, the code checks a QPointer before touching members, since the object
 * may be gone by then.
 */
#include "audio/TranscriptActions.h"

#include "foundation/DebugLog.h"
#include "redaction/ProgramText.h"

#include <QPointer>
#include <QTimer>

namespace corvane {

const QMap<QString, QString>& TranscriptActions::convertOptions()
{
    // QMap iterates in key order, so a caller listing the options gets Expand, Fix grammar, Smart
    // write, Summarize, not the order written here.
    static const QMap<QString, QString> options {
        { QStringLiteral("Summarize"), QStringLiteral("Summarize the following content, in the same language.") },
        { QStringLiteral("Expand"),
            QStringLiteral("Expand the following content into a long professional content, in the same language.") },
        { QStringLiteral("Smart write"), QString() },
        { QStringLiteral("Fix grammar"),
            QStringLiteral("I want you to act as a grammar checker, spelling corrector and improver. I will speak to "
                           "you in any language and you will answer in the corrected and improved version of my "
                           "text, in the same language. Keep the meaning same. I want you to only reply the "
                           "correction, the improvements and nothing else, do not write explanations. Do not "
                           "include double quote (\") in the answer. Preserve line spacing and format.") },
    };
    return options;
}

const QStringList& TranscriptActions::translateOptions()
{
    // applyTranslate() accepts only an exact match with an entry here, case included, and puts
    // that name into the prompt as it stands.
    static const QStringList languages { QStringLiteral("English"), QStringLiteral("French"), QStringLiteral("Spanish"),
        QStringLiteral("Chinese"), QStringLiteral("Portuguese"), QStringLiteral("Russian"), QStringLiteral("German"),
        QStringLiteral("Dutch"), QStringLiteral("Italian"), QStringLiteral("Japanese"), QStringLiteral("Korean"),
        QStringLiteral("Arabic"), QStringLiteral("Turkish"), QStringLiteral("Swedish"), QStringLiteral("Hindi"),
        QStringLiteral("Polish"), QStringLiteral("Thai"), QStringLiteral("Indonesian"), QStringLiteral("Greek"),
        QStringLiteral("Norwegian"), QStringLiteral("Hebrew"), QStringLiteral("Finnish"), QStringLiteral("Czech"),
        QStringLiteral("Hungarian"), QStringLiteral("Danish"), QStringLiteral("Ukrainian"), QStringLiteral("Romanian"),
        QStringLiteral("Bengali"), QStringLiteral("Latin"), QStringLiteral("Latvian"), QStringLiteral("Lithuanian"),
        QStringLiteral("Maltese"), QStringLiteral("Tamil") };
    return languages;
}

QString TranscriptActions::buildPrompt(const QString& instruction, const QString& transcript)
{
    // Only the transcript is the user's: the instruction, a language's name in it too, leaves as written.
    return programText::ours(instruction + QStringLiteral("\n\nInput:")) + transcript
        + programText::ours(QStringLiteral("\n\nOutput:"));
}

TranscriptActions::TranscriptActions(TranscriptActionServices services, QString dateString, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_dateString(std::move(dateString))
{ }

void TranscriptActions::setTranscription(const QString& text)
{
    // An equal text emits nothing, so a listener that writes the text back on changed() does not
    // set off an endless loop.
    if (text == m_transcription) {
        return;
    }
    m_transcription = text;
    Q_EMIT changed();
}

QStringList TranscriptActions::snippetTitles() const
{
    return m_services.snippets ? m_services.snippets() : QStringList();
}

QStringList TranscriptActions::brainChoices() const
{
    QStringList names = m_services.brains ? m_services.brains() : QStringList();
    // Only the start of the name counts, and case matters: "xauto1" is dropped while "my xauto"
    // stays.
    names.removeIf([](const QString& name) { return name.startsWith(QStringLiteral("xauto")); });
    return names;
}

// After a true result the caller must reach finish() on each path where the object still lives, or
// every later action is refused.
bool TranscriptActions::begin()
{
    // A second action while one waits would have two answers race for the one transcript.
    if (m_processing) {
        return false;
    }
    m_processing = true;
    m_errorText.clear();
    Q_EMIT changed();
    return true;
}

void TranscriptActions::finish(const QString& error)
{
    // The flag drops before the signal, so a slot called directly by changed() can already start
    // the next action.
    m_processing = false;
    m_errorText = error;
    Q_EMIT changed();
}

// Expects a begin() that succeeded: it neither tests nor sets m_processing, but ends the action
// itself through finish(), so its callers must not.
QCoro::Task<void> TranscriptActions::rewrite(QString prompt)
{
    if (!m_services.complete) {
        finish(QStringLiteral("No AI model is available."));
        co_return;
    }
    print("running prompt characters: ", prompt.size());
    // The window, and these actions with it, may close while the answer is on its way.
    const QPointer<TranscriptActions> alive(this);
    auto completing = m_services.complete(prompt, temperature, tokenLimit);
    Result<QString> answer = co_await std::move(completing);
    if (!alive) {
        co_return;
    }
    if (!answer) {
        finish(answer.error().message());
        co_return;
    }
    // An answer of nothing but whitespace counts as none; any other is stored untrimmed.
    if (answer->trimmed().isEmpty()) {
        finish(QStringLiteral("The model gave no answer; the transcript is unchanged."));
        co_return;
    }
    print("Final applyConvert in characters: ", answer->size());
    // Assigned directly rather than through setTranscription(), so changed() fires once, from
    // finish(), when the new text and the cleared flag are both in place.
    m_transcription = *answer;
    finish();
}

QCoro::Task<void> TranscriptActions::applyConvert(QString name)
{
    const auto option = convertOptions().constFind(name);
    // The name is tested before begin(): returning for an unknown name after it would leave
    // m_processing set with no finish() to follow.
    if (option == convertOptions().constEnd() || !begin()) {
        co_return;
    }
    auto rewriting = rewrite(buildPrompt(*option, m_transcription));
    co_await std::move(rewriting);
}

QCoro::Task<void> TranscriptActions::applyTranslate(QString name)
{
    if (!translateOptions().contains(name) || !begin()) {
        co_return;
    }
    auto rewriting = rewrite(buildPrompt(QStringLiteral("Translate the following into ") + name, m_transcription));
    co_await std::move(rewriting);
}

QCoro::Task<void> TranscriptActions::applySnippet(QString snippet)
{
    // The short circuit leaves begin() uncalled when there is no service, so the flag is never
    // raised for an action that cannot run.
    if (!m_services.runSnippet || !begin()) {
        co_return;
    }
    print("snippet");
    const QPointer<TranscriptActions> alive(this);
    auto running = m_services.runSnippet(snippet, m_transcription);
    Result<QString> answer = co_await std::move(running);
    if (!alive) {
        co_return;
    }
    print("COmpleted selection");
    if (!answer) {
        finish(answer.error().message());
        co_return;
    }
    // A snippet that opens the chat answers nothing here; the transcript stays.
    if (!answer->isEmpty()) {
        m_transcription = *answer;
    }
    finish();
}

void TranscriptActions::copy()
{
    // Copying bypasses begin() and finish(), so it works while another action is waiting for its
    // answer.
    if (m_services.copyText) {
        m_services.copyText(m_transcription);
    }
    saveStatusMessage();
}

QCoro::Task<void> TranscriptActions::paste()
{
    if (!m_services.pasteToSource || !begin()) {
        co_return;
    }
    const QPointer<TranscriptActions> alive(this);
    auto pasting = m_services.pasteToSource(m_transcription);
    const bool pasted = co_await std::move(pasting);
    if (!alive) {
        co_return;
    }
    if (pasted) {
        finish();
        co_return;
    }
    // Pasting into whatever happens to be in front could put the text where it does not belong.
    if (m_services.copyText) {
        // The text is handed over before finish() emits changed(), so the message that it was
        // copied does not appear early.
        m_services.copyText(m_transcription);
    }
    finish(QStringLiteral("The window the transcript was for is gone; the transcript was copied instead."));
}

QCoro::Task<void> TranscriptActions::addToBrain(QString name)
{
    print("addToBrain");
    if (!m_services.addToBrain || !begin()) {
        co_return;
    }
    const QPointer<TranscriptActions> alive(this);
    // The date string was fixed at construction, so repeated additions from one object carry the
    // same one. Of the result, only success or the error is used.
    auto adding = m_services.addToBrain(name, m_transcription, m_dateString);
    Result<QString> added = co_await std::move(adding);
    if (!alive) {
        co_return;
    }
    if (!added) {
        finish(added.error().message());
        co_return;
    }
    // Success emits changed() twice: first with the action over, then with the saved notice up. A
    // failure returns earlier and raises no notice.
    finish();
    saveStatusMessage();
}

void TranscriptActions::saveStatusMessage()
{
    m_saved = true;
    Q_EMIT changed();
    // Each notice clears on its own timer: the first to fire hides it.
    QTimer::singleShot(noticeDuration, this, [this] {
        // With this as the timer's context, Qt drops the callback if the object is destroyed
        // first, so no QPointer is needed.
        m_saved = false;
        Q_EMIT changed();
    });
}

} // namespace corvane

#include "moc_TranscriptActions.cpp"
