/*
 * Builds the result of reading a file and holds its text to a size limit. TextCap::forFile sets
 * the limit before reading, a reader may mark it reached, and ParseOutcome::bounded then cuts the
 * text and attaches the notice that fits the limit.
 */
#include "ingest/ParseOutcome.h"

#include <QLocale>

#include <algorithm>

namespace corvane {

ParseOutcome ParseOutcome::fromText(QString text)
{
    // Looked at in place: trimming a long text that ends in a blank would copy all of it.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); })) {
        return failed(QStringLiteral("No content extracted."));
    }
    return { Kind::Parsed, std::move(text), {}, {} };
}

TextCap TextCap::forFile(qsizetype characters, qint64 bytes)
{
    TextCap cap { characters };
    // A negative size counts as zero, and small files get at least the fixed floor.
    const qint64 bySize = std::max<qint64>(smallFileCharacters, std::max<qint64>(bytes, 0) * charactersPerFileByte);
    // On a tie the general cap stays, and with it the general notice.
    if (bySize < characters) {
        cap.characters = qsizetype(bySize);
        cap.bySize = true;
    }
    return cap;
}

ParseOutcome ParseOutcome::bounded(ParseOutcome outcome, const TextCap& cap, const QString& fileName, qint64 bytes)
{
    if (!outcome.parsed()) {
        return outcome;
    }
    // A reader that stopped early has left text out even when what it returned fits the cap.
    bool cut = cap.reached;
    if (outcome.text.size() > cap.characters) {
        qsizetype keep = cap.characters;
        // Never half a character: a pair of surrogates stays whole or goes whole.
        if (keep > 0 && outcome.text.at(keep - 1).isHighSurrogate()) {
            // With a cap of 5 and a pair at indexes 4 and 5, four units are kept.
            --keep;
        }
        outcome.text.truncate(keep);
        // Truncating alone keeps the full allocation; this gives the memory back.
        outcome.text.squeeze();
        cut = true;
    }
    if (cut) {
        outcome.notice = cap.bySize && !fileName.isEmpty() ? fileSizeCapNotice(fileName, cap.characters, bytes)
                                                           : textCapNotice(cap.characters);
    }
    return outcome;
}

QString textCapNotice(qsizetype characters)
{
    // The locale is fixed so the grouping matches the English sentence on every machine: 1200000
    // reads "1,200,000".
    return QStringLiteral("Only the first %1 characters of this file were indexed: it holds more text than a brain "
                          "takes from one file.")
        .arg(QLocale(QLocale::English).toString(qlonglong(characters)));
}

QString fileSizeCapNotice(const QString& fileName, qsizetype characters, qint64 bytes)
{
    const QLocale english(QLocale::English);
    // All three values go in through one call, so a file name that itself contains "%3" is not
    // filled in again. The size uses steps of 1024.
    return QStringLiteral("Only the first %1 characters of \u201c%2\u201d were indexed: a file of %3 holds no more "
                          "text than that unless it repeats itself over and over.")
        .arg(english.toString(qlonglong(characters)), fileName,
            english.formattedDataSize(bytes, 0, QLocale::DataSizeTraditionalFormat));
}

QString describeKind(ParseOutcome::Kind kind)
{
    switch (kind) {
    case ParseOutcome::Kind::Parsed:
        return QStringLiteral("parsed");
    case ParseOutcome::Kind::Failed:
        return QStringLiteral("failed");
    case ParseOutcome::Kind::Refused:
        return QStringLiteral("refused");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

} // namespace corvane
