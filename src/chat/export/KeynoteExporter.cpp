/*
 * Makes a presentation by asking the chat model for slides as JSON and handing the answer to the
 * presentation writer. It replaces the base class's export sequence, since the model is needed
 * here even without an instruction and the writer fills the file itself. Conditions that can be
 * tested locally come before the request, and the file name is reserved only after an answer has
 * arrived. The answer is also checked for the expected structure, with the outcome logged. The
 * exporter must stay alive until the task ends, because its members are used after the wait.
 */
#include "chat/export/KeynoteExporter.h"

#include "foundation/DebugLog.h"
#include "foundation/Graphemes.h"
#include "foundation/StrictJson.h"
#include "foundation/UsageLog.h"
#include "platform/LanguageIdentifier.h"
#include "text/FileUtilities.h"
#include "text/ModelReplyText.h"

#include <QDir>
#include <QFile>
#include <QLocale>

namespace corvane::chat {

namespace {

AppError keynoteError(ExportError code, const QString& message)
{
    return AppError(exportErrorDomain, int(code), message);
}

} // namespace

const QString& KeynoteExporter::fixedPrompt()
{
    // The doubled backslashes put a literal \n into the prompt, showing the model the JSON escape
    // rather than a real line break. The text ends with an open "- " so that the language line
    // added by slidePrompt becomes the last rule.
    static const QString prompt = QStringLiteral(
        "Create a Keynote presentation in valid JSON format. Follow this exact structure:\n\n"
        "[\n"
        "  {\"Title\": \"Slide title\", \"Body\": \"Slide content\", \"Type\": \"Text\"},\n"
        "  {\"Title\": \"Another slide\", \"Body\": \"Point 1\\nPoint 2\\nPoint 3\", \"Type\": \"Points\"}\n"
        "]\n\n"
        "Rules:\n"
        "- Return ONLY valid JSON array, no markdown formatting or extra text\n"
        "- Create 8-12 slides based on content length\n"
        "- Use \"Type\": \"Text\" for paragraph content\n"
        "- Use \"Type\": \"Points\" for bullet lists (separate with \\n)\n"
        "- Keep titles under 60 characters\n"
        "- Escape special characters properly (quotes, newlines)\n"
        "- ");
    return prompt;
}

// With German and the instruction "Be brief", the last rule reads "- Output language: German." and
// the next line "Additional instruction: Be brief". The content comes last, after its own heading.
QString KeynoteExporter::slidePrompt(const QString& text, const QString& instruction, const QString& language)
{
    const QString languageLine = language.isEmpty() ? QString() : QStringLiteral("Output language: ") + language + u'.';
    const QString instructionPart
        = instruction.isEmpty() ? QString() : QStringLiteral("Additional instruction: ") + instruction;
    return fixedPrompt() + languageLine + u'\n' + instructionPart + QStringLiteral("\n\nContent to convert:\n") + text;
}

QString KeynoteExporter::workingTitle(const QString& text)
{
    // Only the space character separates pieces, so words divided by a line break count as one.
    // "Quarterly sales report" gives "Quarterly sales [Change this title]".
    const QStringList pieces = text.trimmed().split(u' ');
    return pieces.mid(0, 2).join(u' ') + QStringLiteral(" [Change this title]");
}

bool KeynoteExporter::checkSlides(const QString& answer)
{
    bool valid = false;
    // The clean-up applies to the copy being checked; the caller's answer stays as it is.
    if (Result<Json> parsed = parseJson(cleanupJSONResult(answer)); parsed && parsed->is_array()) {
        valid = true;
        for (const Json& slide : *parsed) {
            for (const char* key : { "Title", "Body", "Type" }) {
                // Once a field fails, valid stays false for the remaining slides. The three fields
                // must be readable as strings, but the value of Type is not compared with the two
                // names in the prompt. An empty array passes, having no slide to fail.
                valid = valid && requiredString(slide, QString::fromLatin1(key)).ok();
            }
        }
    }
    if (valid) {
        print("KeynoteExporter: JSON validation successful");
    } else {
        print("KeynoteExporter: WARNING - Invalid JSON structure from LLM");
        trackLog(QStringLiteral("Keynote.InvalidJSON"),
            UsageProperties { { QStringLiteral("length"), UsageValue(QString::number(answer.size())) } });
    }
    return valid;
}

QString KeynoteExporter::languageName(const QString& text) const
{
    if (!m_environment.language) {
        return {};
    }
    // The first 100 graphemes are the whole sample, so a text that changes language later is
    // judged by its start.
    const std::optional<QString> code = m_environment.language->dominantLanguage(firstGraphemes(text, 100));
    if (!code) {
        return {};
    }
    const QLocale language(*code);
    // QLocale falls back to the C locale for a code it does not know. Returning nothing then
    // leaves the language out of the prompt instead of naming a wrong one.
    if (language.language() == QLocale::C || language.language() == QLocale::AnyLanguage) {
        return {};
    }
    // languageToString is static and gives the English name whatever the user's locale: "de"
    // becomes "German", which suits the English prompt.
    return QLocale().languageToString(language.language());
}

Exporter::Renderer KeynoteExporter::renderer(QString cleaned) const
{
    return [cleaned = std::move(cleaned)]() -> Result<Rendered> {
        return Rendered { cleaned.toUtf8(), cleaned };
    };
}

QCoro::Task<Result<QString>> KeynoteExporter::exportText(
    QString text, std::optional<QString> instruction, CancelToken cancel)
{
    print(QStringLiteral("Exporting to Keynote - content length: ") + QString::number(text.size())
        + QStringLiteral(" chars"));
    PresentationWriter* writer = m_environment.presentations;
    // Asking the model costs the user a request: only when a presentation can be made at all.
    if (!writer || !writer->isAvailable()) {
        co_return keynoteError(
            ExportError::PresentationsUnavailable, QStringLiteral("Presentations cannot be made on this computer."));
    }
    // writeUnique makes the folder too, but testing it now avoids spending a model request on a
    // presentation that could not be stored.
    if (m_environment.exportsFolder.isEmpty() || !QDir().mkpath(m_environment.exportsFolder)) {
        co_return keynoteError(ExportError::NoFolder, QStringLiteral("The exports folder is not available."));
    }
    if (!m_environment.model) {
        co_return keynoteError(ExportError::RenderFailed, QStringLiteral("No chat model is available."));
    }
    const QString wanted = instruction.value_or(QString());
    if (!wanted.isEmpty()) {
        print(QStringLiteral("Got instruction (") + QString::number(wanted.size()) + QStringLiteral(" chars)"));
    }
    // The language is detected from the source text alone, so an instruction written in another
    // language does not change it.
    auto asking
        = m_environment.model->complete(slidePrompt(text, wanted, languageName(text)), m_environment.brain, cancel);
    Result<QString> answer = co_await std::move(asking);
    if (!answer) {
        co_return answer.error();
    }
    print("KeynoteExporter: Received LLM response");
    checkSlides(*answer);
    // The last point at which a cancellation takes effect; after it a file name is reserved and
    // the writer runs without further checks.
    if (cancel.isCancelled()) {
        co_return keynoteError(ExportError::Cancelled, QStringLiteral("The export was cancelled."));
    }
    // The model may wrap its reasoning around the JSON; the writer gets the answer without those
    // blocks.
    const QString slides = removeThinkingBlocks(*answer);
    const QString title = workingTitle(text);
    // The file is reserved under a free name, then the writer replaces it with the presentation.
    Result<QString> path = writeUnique(
        m_environment.exportsFolder, sanitizedFileName(title), fileExtension(ExportType::keynote), QByteArray());
    if (!path) {
        co_return path.error();
    }
    Result<int> written = writer->writePresentation(slides, title, *path);
    if (!written) {
        // Removes the reserved file, so a failed presentation leaves nothing in the folder and its
        // name becomes free again.
        QFile::remove(*path);
        print("Export.Keynote.Error: ", written.error());
        // The entry carries the error's domain and code, such as "export(4)" for RenderFailed, and
        // the title's length: 35 for the example title of workingTitle. Neither the message nor
        // the title itself is included.
        trackLog(QStringLiteral("Export.Keynote.Error"),
            UsageProperties {
                { QStringLiteral("info"),
                    UsageValue(written.error().domain() + u'(' + QString::number(written.error().code()) + u')') },
                { QStringLiteral("titleLength"), UsageValue(QString::number(title.size())) } });
        co_return written.error();
    }
    trackLog(QStringLiteral("Presentation.Saved"),
        UsageProperties { { QStringLiteral("titleLength"), UsageValue(QString::number(title.size())) },
            { QStringLiteral("slideCount"), UsageValue(QString::number(*written)) } });
    co_return QString(*path);
}

} // namespace corvane::chat
