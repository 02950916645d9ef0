/*
 * Fills a PDF template once per record and saves each result as a new file. For each action,
 * execute checks the template and the output folder, then obtains the records: straight from the
 * input when recordsFromInput accepts it, otherwise from a model that is told the template's field
 * names. Both ways end in the same list of name and value maps, which is worked through one record
 * at a time. Reading fields and filling run in workers, and the first error ends the whole call.
 */
#include "workflow/tools/PDFFormFillToolLogic.h"

#include "foundation/Tasks.h"
#include "text/ModelReplyText.h"
#include "workflow/tools/FileAccessPolicy.h"
#include "workflow/tools/PdfForms.h"

#include <QDir>
#include <QFileInfo>

namespace corvane {

namespace pdf_tool_detail {

// Builds the field list for the prompt, for example "Size (options: S, M), City". The names are
// normalized first, so the model is asked to use the normalized forms as keys.
QString describeFields(const QList<PDFFormField>& fields)
{
    QStringList out;
    for (const PDFFormField& field : fields) {
        QString text = normalizeFieldName(field.name);
        if (field.options && !field.options->isEmpty()) {
            text += QStringLiteral(" (options: ") + field.options->join(QStringLiteral(", ")) + u')';
        }
        out.append(text);
    }
    return out.join(QStringLiteral(", "));
}

// Strings are unwrapped before the general case, since written as JSON they would keep their
// quotes and the form would show them. A number such as 12 becomes "12", and nested values become
// their JSON text.
QString plainText(const Json& value)
{
    if (value.is_boolean()) {
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    }
    if (value.is_string()) {
        return fromStd(value.get<std::string>());
    }
    return QString::fromUtf8(writeJson(value));
}

} // namespace pdf_tool_detail

using namespace pdf_tool_detail;

// Accepts nothing but an array of objects whose values are all strings; a single other value gives
// none, which sends the input to the model. So [{"Age":"12"}] is used as it stands and
// [{"Age":12}] is not. An empty array is accepted as zero records.
std::optional<QList<QHash<QString, QString>>> PDFFormFillToolLogic::recordsFromInput(const QString& input)
{
    auto parsed = parseJson(input);
    if (!parsed || !parsed->is_array()) {
        return std::nullopt;
    }
    QList<QHash<QString, QString>> records;
    for (const Json& item : *parsed) {
        if (!item.is_object()) {
            return std::nullopt;
        }
        QHash<QString, QString> record;
        for (auto it = item.begin(); it != item.end(); ++it) {
            if (!it.value().is_string()) {
                return std::nullopt;
            }
            record.insert(fromStd(it.key()), fromStd(it.value().get<std::string>()));
        }
        records.append(record);
    }
    return records;
}

QCoro::Task<Result<ToolResult>> PDFFormFillToolLogic::execute(ToolCall call)
{
    // This shared pointer is copied into the workers below, which keeps the forms object alive
    // while they run.
    std::shared_ptr<PdfForms> forms = m_services.pdfForms;
    if (!forms) {
        co_return agentToolError(
            AgentToolErrorKind::toolUnavailable, QStringLiteral("PDF forms cannot be filled here"));
    }
    const std::shared_ptr<FileAccessPolicy> policy
        = m_services.files ? m_services.files : std::make_shared<FileAccessPolicy>();
    ToolResult result;
    QStringList lines;
    for (const AgentAction& action : call.agent.actions) {
        if (action.type != ActionType::fill) {
            co_return agentError(AgentErrorKind::unsupportedAction,
                QStringLiteral("Action type ") + actionCaseName(action.type)
                    + QStringLiteral(" not supported by PDFFormFillTool"));
        }
        const QString input = configString(action.configuration, QStringLiteral("pathInput")).value_or(QString());
        const QString output = configString(action.configuration, QStringLiteral("pathOutput")).value_or(QString());
        // Both paths are checked before the model is asked, so a refused path costs no tokens. The
        // configuration origin allows a file handed to the run, or an absolute path in a trusted
        // workflow.
        auto templatePath = policy->checkRead(input, PathOrigin::configuration, call.files, call.trusted);
        if (!templatePath) {
            co_return agentError(AgentErrorKind::invalidConfiguration, templatePath.error().message());
        }
        // Writing needs trust in every case, so an untrusted workflow stops here even when its
        // template was handed to the run.
        auto folder = policy->checkWriteFolder(output, call.trusted);
        if (!folder) {
            co_return agentError(AgentErrorKind::invalidConfiguration, folder.error().message());
        }

        // Worked out anew for each action, because the fields the model is told about depend on
        // that action's template.
        std::optional<QList<QHash<QString, QString>>> records = recordsFromInput(call.input);
        if (!records) {
            const QString path = *templatePath;
            auto reading = offload([forms, path] { return forms->fields(path); });
            Result<QList<PDFFormField>> fields = co_await std::move(reading);
            if (!fields) {
                co_return agentError(AgentErrorKind::processingError, QStringLiteral("Failed to load PDF template"));
            }
            // Used twice, in the system text and after the input, so both name the same fields.
            const QString described = describeFields(*fields);
            const QString system = QStringLiteral("You are an intelligent assistant that can extract JSON data from "
                                                  "text to fill a PDF form. Return valid "
                                                  "JSON Array. Inside array, each object should have keys as the field "
                                                  "names and values as the extracted "
                                                  "text for that occurrence, no need for nested objects.\n\nThe valid "
                                                  "PDF form fields (to be used as keys "
                                                  "in the JSON object) are: ")
                + described + u'.';
            const QString before
                = QStringLiteral("You are an intelligent assistant that can extract JSON data from text "
                                 "to fill a PDF form.\nGiven the following input text: ");
            const QString after = QStringLiteral("\n\nAnd the following PDF form fields (with available options where "
                                                 "applicable): ")
                + described
                + QStringLiteral(
                    ".\n\nPlease extract every set of corresponding values for the fields and return a valid "
                    "JSON array, where each element is a JSON object. Each JSON object should have keys as the "
                    "field names and values as the extracted text for that occurrence. For fields with "
                    "predefined options, ensure the values match one of the available options. If a field "
                    "cannot be determined for an occurrence, use an empty string.\nProvide no explanation. "
                    "Return valid JSON Array. Inside array, each object should have keys as the field names "
                    "and values as the extracted text for that occurrence, no need for nested objects.\nCurrent "
                    "date is ")
                + QDate::currentDate().toString(Qt::ISODate)
                + QStringLiteral(", use only when necessary.\n\nResponse:");
            // Only the input is cut, so the field list and the closing instructions always arrive.
            auto asking = executeAI(system, before, call.input, after, 500, call.token);
            Result<ToolResult> reply = co_await std::move(asking);
            if (!reply) {
                // The model's error is passed on unchanged, not wrapped as a processing error.
                co_return reply.error();
            }
            // Added up, since several actions may each need their own model call.
            result.tokenUsage.promptTokens += reply->tokenUsage.promptTokens;
            result.tokenUsage.completionTokens += reply->tokenUsage.completionTokens;
            // The cleaned text is both what gets parsed and what the error below quotes.
            const QString cleaned = cleanupJSONResult(reply->content.trimmed());
            auto parsed = parseJson(cleaned);
            // Stays true only if the reply is an array and no item in it is something other than
            // an object. One bad item rejects the reply, including the records already gathered.
            // An empty array passes and leads to no files.
            bool arrayOfObjects = parsed && parsed->is_array();
            QList<QHash<QString, QString>> extracted;
            if (arrayOfObjects) {
                for (const Json& item : *parsed) {
                    if (!item.is_object()) {
                        arrayOfObjects = false;
                        break;
                    }
                    QHash<QString, QString> record;
                    for (auto it = item.begin(); it != item.end(); ++it) {
                        // More lenient than recordsFromInput: numbers, booleans and nested values
                        // in a reply are turned into text instead of being rejected.
                        record.insert(fromStd(it.key()), plainText(it.value()));
                    }
                    extracted.append(record);
                }
            }
            if (!arrayOfObjects) {
                co_return agentError(AgentErrorKind::invalidInput,
                    QStringLiteral(
                        "AI response could not be parsed as a valid JSON array, please try with a better AI model: ")
                        + cleaned);
            }
            // From here on records holds a value on either way, which the loop below relies on.
            records = extracted;
        }
        // One stamp serves all records of the action, and the record number tells their files
        // apart. With template "tax.form.pdf" the second record is saved as "tax.form_", the
        // stamp, then "_2.pdf"; completeBaseName drops only the last suffix.
        const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
        const QString base = QFileInfo(*templatePath).completeBaseName();
        for (qsizetype n = 0; n < records->size(); ++n) {
            const QString templ = *templatePath;
            const QHash<QString, QString> values = records->at(n);
            const QString target = *folder;
            const QString name = base + u'_' + stamp + u'_' + QString::number(n + 1);
            auto filling = offload([forms, templ, values, target, name]() -> Result<QString> {
                // A name already taken (a second run in the same second) gets a numeric suffix.
                for (int k = 0; k < 1000; ++k) {
                    // The first try has no suffix, the next ones add "-1", "-2" and so on up to
                    // "-999".
                    const QString path = QDir(target).filePath(
                        name + (k == 0 ? QString() : QStringLiteral("-%1").arg(k)) + QStringLiteral(".pdf"));
                    if (QFileInfo::exists(path)) {
                        continue;
                    }
                    // The template is only the source; the filled form goes to the new path. A
                    // failure here is returned at once, without trying another name.
                    Result<void> done = forms->fill(templ, path, values);
                    if (!done) {
                        return done.error();
                    }
                    return path;
                }
                // Reached only when all 1000 names were taken.
                return AppError(pdfFormsErrorDomain, 3, QStringLiteral("Failed to save filled PDF"));
            });
            Result<QString> written = co_await std::move(filling);
            if (!written) {
                co_return agentError(AgentErrorKind::processingError, written.error().message());
            }
            // The number matches the one in the file name, counted from 1. The line gives the bare
            // file name, while the artifact below carries the full path.
            lines.append(QStringLiteral("Successfully filled PDF form for dataset ") + QString::number(n + 1)
                + QStringLiteral(" and saved to: ") + QFileInfo(*written).fileName());
            result.metadata.fileArtifacts.append(QUrl::fromLocalFile(*written));
        }
    }
    // With zero records in every action the content is empty and there are no artifacts, yet the
    // call succeeds.
    result.content = lines.join(u'\n');
    co_return result;
}

} // namespace corvane
