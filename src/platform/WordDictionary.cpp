#include "platform/WordDictionary.h"

#include "platform/WordHash.h"

#include <QResource>
#include <QtEndian>

#include <cstring>

namespace corvane {

WordDictionary::WordDictionary(QByteArray index)
    : m_index(std::move(index))
{
    if (m_index.size() % qsizetype(sizeof(quint64)) != 0) {
        m_index.clear();
    }
    m_count = m_index.size() / qsizetype(sizeof(quint64));
    qsizetype at = 0;
    for (quint32 prefix = 0; prefix < 65536; ++prefix) {
        m_starts[prefix] = quint32(at);
        while (at < m_count && (entry(at) >> 48) == prefix) {
            ++at;
        }
    }
    m_starts[65536] = quint32(m_count);
}

const WordDictionary& WordDictionary::shipped()
{
    static const WordDictionary dictionary = [] {
        // Stored uncompressed, so the index is read where the program's file holds it, without a copy.
        const QResource resource(QStringLiteral(":/dictionary/words.idx"));
        if (!resource.isValid()) {
            qWarning("the dictionaries' index is missing");
            return WordDictionary(QByteArray());
        }
        if (resource.compressionAlgorithm() != QResource::NoCompression) {
            return WordDictionary(resource.uncompressedData());
        }
        return WordDictionary(
            QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), qsizetype(resource.size())));
    }();
    return dictionary;
}

quint64 WordDictionary::entry(qsizetype at) const
{
    quint64 value;
    std::memcpy(&value, m_index.constData() + at * qsizetype(sizeof value), sizeof value);
    return qFromLittleEndian(value);
}

quint8 WordDictionary::spellings(quint64 hash) const
{
    const quint64 wanted = hash >> 8;
    qsizetype low = m_starts[hash >> 48];
    qsizetype high = m_starts[(hash >> 48) + 1];
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        const quint64 found = entry(middle);
        if ((found >> 8) < wanted) {
            low = middle + 1;
        } else if ((found >> 8) > wanted) {
            high = middle;
        } else {
            return quint8(found & 0xFF);
        }
    }
    return 0;
}

quint8 WordDictionary::spellings(QStringView lowerCaseWord) const
{
    return spellings(gazetteer::hashWord(lowerCaseWord));
}

} // namespace corvane
