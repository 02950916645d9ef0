#include "chat/render/ThinkingModel.h"

#include "foundation/StrictJson.h"
#include "text/ModelReplyText.h"

namespace corvane::chat {

namespace thinking_detail {

const QString jsonOpen = QStringLiteral("<ThinkingJSON>");
const QString jsonClose = QStringLiteral("</ThinkingJSON>");

std::optional<ThinkingPanelUpdateType> typeNamed(const std::string& name)
{
    static const std::pair<const char*, ThinkingPanelUpdateType> names[] = {
        { "header", ThinkingPanelUpdateType::Header },
        { "stepStarted", ThinkingPanelUpdateType::StepStarted },
        { "stepCompleted", ThinkingPanelUpdateType::StepCompleted },
        { "documentsFound", ThinkingPanelUpdateType::DocumentsFound },
        { "currentAction", ThinkingPanelUpdateType::CurrentAction },
        { "fileReadComplete", ThinkingPanelUpdateType::FileReadComplete },
        { "status", ThinkingPanelUpdateType::Status },
        { "error", ThinkingPanelUpdateType::Error },
    };
    for (const auto& [text, type] : names) {
        if (name == text) {
            return type;
        }
    }
    return std::nullopt;
}

QString str(const Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end()) {
        throw std::runtime_error("missing");
    }
    return fromStd(it->get<std::string>());
}

std::optional<QString> optStr(const Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return std::nullopt;
    }
    return fromStd(it->get<std::string>());
}

int integer(const Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) {
        throw std::runtime_error("missing");
    }
    return it->get<int>();
}

bool boolean(const Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_boolean()) {
        throw std::runtime_error("missing");
    }
    return it->get<bool>();
}

const Json* payload(const Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return nullptr;
    }
    if (!it->is_object()) {
        throw std::runtime_error("shape");
    }
    return &*it;
}

} // namespace thinking_detail

std::optional<ThinkingPanelUpdate> ThinkingPanelUpdate::decode(const QString& json)
{
    using namespace thinking_detail;
    Result<Json> parsed = parseJson(json);
    if (!parsed || !parsed->is_object()) {
        return std::nullopt;
    }
    const Json& object = *parsed;
    try {
        ThinkingPanelUpdate update;
        update.id = QUuid::fromString(str(object, "id"));
        const auto type = typeNamed(object.at("type").get<std::string>());
        update.timestamp = QDateTime::fromString(str(object, "timestamp"), Qt::ISODate);
        if (update.id.isNull() || !type || !update.timestamp.isValid()) {
            return std::nullopt;
        }
        update.type = *type;
        if (const Json* p = payload(object, "headerData")) {
            update.headerData = Header { str(*p, "brainName"), integer(*p, "documentCount"),
                p->contains("pageCount") && !p->at("pageCount").is_null() ? std::optional(integer(*p, "pageCount"))
                                                                          : std::nullopt,
                str(*p, "status") };
        }
        if (const Json* p = payload(object, "stepData")) {
            update.stepData = ThinkingPanelStepData { str(*p, "stepId"), str(*p, "message"), boolean(*p, "isCompleted"),
                optStr(*p, "details") };
        }
        if (const Json* p = payload(object, "documentsData")) {
            Documents documents;
            for (const Json& name : p->at("fileNames")) {
                documents.fileNames.append(fromStd(name.get<std::string>()));
            }
            documents.totalCount = integer(*p, "totalCount");
            update.documentsData = documents;
        }
        if (const Json* p = payload(object, "actionData")) {
            update.actionData = ThinkingPanelActionData { optStr(*p, "currentFile"), integer(*p, "currentIndex"),
                integer(*p, "totalFiles"), str(*p, "actionDescription") };
        }
        if (const Json* p = payload(object, "fileReadData")) {
            update.fileReadData = FileRead { str(*p, "fileName"), boolean(*p, "success") };
        }
        if (const Json* p = payload(object, "statusData")) {
            update.statusData = Status { str(*p, "message"), boolean(*p, "isWorking") };
        }
        if (const Json* p = payload(object, "errorData")) {
            update.errorMessage = str(*p, "message");
        }
        return update;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

ThinkingPanelExtraction extractPanelUpdates(const QString& text)
{
    ThinkingDigest digest;
    digest.update(text);
    ThinkingPanelExtraction result;
    result.updates = digest.updates();
    result.legacyContents = digest.legacyContents();
    return result;
}

void ThinkingDigest::reset()
{
    *this = ThinkingDigest();
}

qsizetype ThinkingDigest::update(const QString& thinkingText)
{
    using namespace thinking_detail;
    if (!thinkingText.startsWith(m_text)) {
        reset();
    }
    m_text = thinkingText;
    const qsizetype before = m_updates.size();
    const qsizetype start = m_scanFrom;
    for (;;) {
        const qsizetype open = m_text.indexOf(jsonOpen, m_scanFrom);
        if (open < 0) {
            // Text that cannot hold the start of a marker is never scanned again.
            const qsizetype settled = std::max(m_scanFrom, m_text.size() - jsonOpen.size() + 1);
            m_outside += QStringView(m_text).mid(m_scanFrom, settled - m_scanFrom);
            m_scanFrom = settled;
            break;
        }
        const qsizetype close = m_text.indexOf(jsonClose, open + jsonOpen.size());
        if (close < 0) {
            // An unfinished block: the scan resumes here once more text arrives.
            m_outside += m_text.mid(m_scanFrom, open - m_scanFrom);
            m_scanFrom = open;
            m_lastParsed = m_text.size() - start;
            break;
        }
        m_outside += m_text.mid(m_scanFrom, open - m_scanFrom);
        if (auto decoded
            = ThinkingPanelUpdate::decode(m_text.mid(open + jsonOpen.size(), close - open - jsonOpen.size()))) {
            absorb(*decoded);
            m_updates.append(std::move(*decoded));
        }
        m_scanFrom = close + jsonClose.size();
    }
    // Free-form thinking lies outside the JSON blocks; only it is read again, and only when it changed.
    const QString outside = m_outside + m_text.mid(m_scanFrom);
    if (outside != m_lastLegacySource) {
        m_lastLegacySource = outside;
        m_legacy
            = outside.contains(QStringLiteral("<Thinking")) ? extractThinkingContent(outside).thoughts : QStringList();
    }
    m_lastParsed = m_text.size() - start;
    return m_updates.size() - before;
}

void ThinkingDigest::absorb(const ThinkingPanelUpdate& update)
{
    if (update.stepData) {
        const ThinkingPanelStep step { update.stepData->stepId, update.stepData->message, update.stepData->isCompleted,
            update.stepData->details };
        if (const auto it = m_stepIndex.constFind(step.id); it != m_stepIndex.constEnd()) {
            m_steps[*it] = step;
        } else {
            m_stepIndex.insert(step.id, m_steps.size());
            m_steps.append(step);
        }
    }
    if (update.documentsData) {
        for (const QString& name : update.documentsData->fileNames) {
            if (!m_documentSet.contains(name)) {
                m_documentSet.insert(name);
                m_documents.append(name);
            }
        }
    }
    if (update.fileReadData && update.fileReadData->success && !m_readFiles.contains(update.fileReadData->fileName)) {
        m_readFiles.append(update.fileReadData->fileName);
    }
    if (update.actionData) {
        m_currentAction = update.actionData;
    }
}

void ThinkingPanelState::reset()
{
    brainName.clear();
    documentCount = 0;
    status = QStringLiteral("Working");
    steps.clear();
    foundDocuments.clear();
    readFiles.clear();
    currentAction.reset();
    currentProgress.reset();
    isActive = false;
    Q_EMIT changed();
}

void ThinkingPanelState::processUpdate(const ThinkingPanelUpdate& update)
{
    isActive = true;
    switch (update.type) {
    case ThinkingPanelUpdateType::Header:
        if (update.headerData) {
            brainName = update.headerData->brainName;
            documentCount = update.headerData->documentCount;
            status = update.headerData->status;
        }
        break;
    case ThinkingPanelUpdateType::StepStarted:
    case ThinkingPanelUpdateType::StepCompleted:
        if (update.stepData) {
            const bool completed = update.type == ThinkingPanelUpdateType::StepCompleted;
            auto it = std::find_if(steps.begin(), steps.end(),
                [&](const ThinkingPanelStep& step) { return step.id == update.stepData->stepId; });
            if (it != steps.end()) {
                it->isCompleted = completed;
                if (completed) {
                    it->details = update.stepData->details;
                }
            } else {
                steps.append({ update.stepData->stepId, update.stepData->message, completed,
                    completed ? update.stepData->details : std::nullopt });
            }
        }
        break;
    case ThinkingPanelUpdateType::DocumentsFound:
        if (update.documentsData) {
            foundDocuments = update.documentsData->fileNames;
        }
        break;
    case ThinkingPanelUpdateType::CurrentAction:
        if (update.actionData) {
            currentAction = update.actionData->actionDescription;
            currentProgress = std::pair(update.actionData->currentIndex, update.actionData->totalFiles);
        }
        break;
    case ThinkingPanelUpdateType::FileReadComplete:
        if (update.fileReadData && update.fileReadData->success && !readFiles.contains(update.fileReadData->fileName)) {
            readFiles.append(update.fileReadData->fileName);
        }
        break;
    case ThinkingPanelUpdateType::Status:
        if (update.statusData) {
            status = update.statusData->isWorking ? QStringLiteral("Working") : QStringLiteral("Done");
        }
        break;
    case ThinkingPanelUpdateType::Error:
        if (update.errorMessage) {
            status = QStringLiteral("Error");
            steps.append({ QUuid::createUuid().toString(QUuid::WithoutBraces), *update.errorMessage, false, {} });
        }
        break;
    }
    Q_EMIT changed();
}

void ThinkingPanelState::processUpdates(const QList<ThinkingPanelUpdate>& updates)
{
    for (const ThinkingPanelUpdate& update : updates) {
        processUpdate(update);
    }
}

} // namespace corvane::chat
