/*
 * Prepares a chat question for the brains' context service and unwraps the reply. Earlier
 * questions are picked from the message rows, cut to the latest few, cleaned of context blocks and
 * sent along with the new question. Apart from that, a check on the store tells whether a brain
 * has anything to search.
 */
#include "chat/BrainContext.h"

#include "brain/BrainFileGraph.h"
#include "brain/StorageFolders.h"
#include "foundation/DebugLog.h"

namespace corvane::chat {

namespace {
constexpr int recentQuestionCount = 8;

QString withoutContextBlocks(QString text)
{
    static const QString open = QStringLiteral("<Context>");
    static const QString close = QStringLiteral("</Context>");
    while (true) {
        const qsizetype from = text.indexOf(open);
        const qsizetype to = text.indexOf(close);
        if (from < 0 || to < 0 || to < from) {
            break;
        }
        // Each pass drops one block and searches again from the start: "a<Context>x</Context>b"
        // becomes "ab". A tag without its partner, or a closing tag ahead of the first opening
        // one, ends the loop and stays in the text.
        text = QString(text.left(from) + text.mid(to + close.size())).trimmed();
    }
    if (text.toLower().startsWith(QStringLiteral("use the following context"))) {
        const qsizetype comma = text.indexOf(u',');
        // "Use the following context to answer, why?" becomes "why?"; without a comma the text is
        // kept whole.
        if (comma >= 0) {
            text = text.mid(comma + 1).trimmed();
        }
    }
    return text;
}
} // namespace

QStringList recentUserQuestions(const QList<MessageRow>& messages, const QString& query)
{
    QStringList earlier;
    for (const MessageRow& row : messages) {
        if (!row.sendText.isEmpty() && row.sendText != query) {
            // The question alone: the words that joined it to its passages are the program's.
            earlier.append(row.typedQuestion());
        }
    }
    // Of 11 questions the last 8 stay (11 - 8 = 3 are skipped); with 5 the start is held at 0.
    // Cutting comes before cleaning, so a question that cleans to nothing is not replaced by an
    // older one.
    earlier = earlier.mid(std::max<qsizetype>(0, earlier.size() - recentQuestionCount));
    QStringList cleaned;
    for (const QString& text : earlier) {
        const QString question = withoutContextBlocks(text);
        if (!question.isEmpty()) {
            cleaned.append(question);
        }
    }
    return cleaned;
}

BrainContextRequest brainContextRequestFor(const QString& brainName, std::optional<BrainItemNew> brain,
    const QList<MessageRow>& messages, QString query, QStringList fileFilter, ModelPreference model)
{
    BrainContextRequest request;
    request.brainName = brainName;
    request.brainItem = std::move(brain);
    request.fileName = std::move(fileFilter);
    // Must run before `query` is moved into the request below, since it is compared with every
    // row.
    request.recentUserQuestions = recentUserQuestions(messages, query);
    request.textSelected = std::move(query);
    request.modelPref = std::move(model);
    return request;
}

QCoro::Task<Result<BrainContextResult>> fetchSingleContext(
    std::shared_ptr<BrainContextSource> source, BrainContextRequest request)
{
    print(QStringLiteral("Fetch single context for query of length"), request.textSelected.size());
    auto asking = source->getBrainContextEnhancedWithMetadata(std::move(request));
    BrainContextResult result = co_await std::move(asking);
    if (result.error) {
        co_return Failure(*result.error);
    }
    co_return result;
}

bool checkBrainHasFiles(const QString& brainName, StoreContext& mainContext)
{
    Result<std::optional<BrainItemNew>> brain = getBrainObject(brainName, mainContext);
    // A failed read of the store counts as no files, just like an unknown name.
    if (!brain || !brain->has_value()) {
        return false;
    }
    if ((*brain)->sharedByOther) {
        print(QStringLiteral("Shared be other users, always say file present"));
        return true;
    }
    // Asked at every send to a brain and after every save of its rows: loading a tree of thousands
    // of files to learn that one exists held the thread for a good part of a second.
    const Result<bool> any = BrainFileGraph::brainHasAnyFile(mainContext, **brain);
    print(QStringLiteral("[InstructionOnlyBrain] brain has files:"), any && *any);
    return any && *any;
}

} // namespace corvane::chat
