/*
 * Derives the names under which a brain's files are kept and prepares a brain record for saving. A
 * display name is first reduced to a small ASCII alphabet, then made unique among the stored
 * brains, and the result serves as the stem for the index folder and progress file.
 * stampBrainForSave ties these steps together, changing the record it is given and leaving the
 * update and save to its caller. The demo brain is recognised with the same reduction.
 */
#include "store/BrainRecords.h"

#include "store/StoreValue.h"

#include <QDateTime>
#include <QSet>
#include <QUuid>

namespace corvane {

// "My Notes-2.0" becomes "mynotes2.0". Accented and non-Latin letters are dropped, not
// transliterated, so a name written wholly in another script gives an empty string, which
// uniqueSafeName has to handle.
QString removeSpecialCharsFromString(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        const bool ascii = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
        if (ascii || u == u'.' || u == u'_') {
            kept.append(c);
        }
    }
    return kept.toLower();
}

// Only appends the ending, so the caller must pass a name that is already reduced and unique.
QString brainIndexFolderName(const QString& safeName)
{
    return safeName + QStringLiteral("_faiss_index_corvane");
}

QString brainProgressFileName(const QString& safeName)
{
    return safeName + QStringLiteral("_progress");
}

QString uniqueSafeName(const QString& reduced, BrainItemNew& brain, const QList<BrainItemNew>& brains)
{
    QSet<QString> taken;
    for (const BrainItemNew& other : brains) {
        // The brain's own record is skipped by id; otherwise its stored name would count as taken
        // by another.
        if (other.objectId != brain.objectId && other.safeName) {
            taken.insert(other.safeName->toLower());
        }
    }
    if (!reduced.isEmpty() && !taken.contains(reduced.toLower())) {
        return reduced;
    }
    // The new id is written into the caller's record. That record has to be stored too, or the
    // suffix would not match the brain's id later.
    if (!brain.brainId) {
        brain.brainId = QUuid::createUuid();
    }
    const QString suffix = storecodec::uuidText(*brain.brainId).left(8).toLower();
    // If "notes" is taken and the id text begins with 3F2A9C10, the result is "notes_3f2a9c10";
    // with an empty reduced name it is "brain_3f2a9c10".
    return reduced.isEmpty() ? QString(QStringLiteral("brain_") + suffix) : QString(reduced + u'_' + suffix);
}

Result<void> stampBrainForSave(BrainItemNew& brain, StoreContext& context)
{
    brain.lastUpdatedDate = QDateTime::currentDateTimeUtc();
    // An existing safe name is kept even after the brain is renamed, so it goes on pointing to the
    // same folder. A brain without a name gets no safe name yet. The stored brains are fetched
    // only when a name has to be made.
    if (brain.safeName.value_or(QString()).isEmpty() && !brain.name.value_or(QString()).isEmpty()) {
        Result<QList<BrainItemNew>> all = context.fetch<BrainItemNew>();
        if (!all) {
            return all.error();
        }
        brain.safeName = uniqueSafeName(removeSpecialCharsFromString(*brain.name), brain, *all);
    }
    return {};
}

QString demoBrainName()
{
    return QStringLiteral("Corvane Support (Demo)");
}

bool isDemoBrainName(const QString& name)
{
    if (name.isEmpty()) {
        return false;
    }
    static const QString demo = demoBrainName();
    static const QString reduced = removeSpecialCharsFromString(demo);
    // The second comparison ignores spaces, hyphens, brackets and whatever else the reduction
    // drops. Both reference texts are computed once, on the first call with a non-empty name.
    return name.compare(demo, Qt::CaseInsensitive) == 0 || removeSpecialCharsFromString(name) == reduced;
}

QString genericSystemMessage()
{
    // Adjacent literals join into one string, so only the \n sequences break lines in the message,
    // and the spaces at the ends of the pieces keep words apart.
    return QStringLiteral(
        "You are an intelligent personal assistant bot that answers in detail. Use the following content as the "
        "context "
        "throughout this conversation.\n\nANSWER MODES:\n1. EXPLICIT: If the answer is directly stated in the context, "
        "provide it with confidence.\n\n2. IMPLIED: If the answer is not explicitly stated, but multiple context "
        "passages "
        "consistently imply or suggest an answer, synthesize it and clearly mark it as inferred. Example phrasing:\n   "
        "- "
        "\"Based on the context, it appears that...\"\n   - \"The text implies that...\"\n   - \"While not explicitly "
        "stated, the context suggests...\"\n\n3. NOT FOUND: Only say \"Sorry, I could not find the answer within the "
        "context\" when there is truly no relevant information - not even indirect clues or implications.\n\nDo not "
        "hallucinate or add external knowledge. Provide well-articulated responses.");
}

} // namespace corvane
