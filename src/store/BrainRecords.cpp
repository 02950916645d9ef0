#include "store/BrainRecords.h"

namespace corvane {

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

QString brainIndexFolderName(const QString& safeName)
{
    return safeName + QStringLiteral("_faiss_index_corvane");
}

QString brainProgressFileName(const QString& safeName)
{
    return safeName + QStringLiteral("_progress");
}

void stampBrainForSave(BrainItemNew& brain)
{
    brain.lastUpdatedDate = QDateTime::currentDateTimeUtc();
    if (brain.safeName.value_or(QString()).isEmpty() && !brain.name.value_or(QString()).isEmpty()) {
        brain.safeName = removeSpecialCharsFromString(*brain.name);
    }
}

} // namespace corvane
