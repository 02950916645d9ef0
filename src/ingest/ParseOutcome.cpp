#include "ingest/ParseOutcome.h"

#include <QLocale>

namespace corvane {

ParseOutcome ParseOutcome::fromText(QString text)
{
    if (text.trimmed().isEmpty()) {
        return failed(QStringLiteral("No content extracted."));
    }
    return { Kind::Parsed, std::move(text), {}, {} };
}

ParseOutcome ParseOutcome::bounded(ParseOutcome outcome, const TextCap& cap)
{
    if (!outcome.parsed()) {
        return outcome;
    }
    bool cut = cap.reached;
    if (outcome.text.size() > cap.characters) {
        qsizetype keep = cap.characters;
        // Never half a character: a pair of surrogates stays whole or goes whole.
        if (keep > 0 && outcome.text.at(keep - 1).isHighSurrogate()) {
            --keep;
        }
        outcome.text.truncate(keep);
        outcome.text.squeeze();
        cut = true;
    }
    if (cut) {
        outcome.notice = textCapNotice(cap.characters);
    }
    return outcome;
}

QString textCapNotice(qsizetype characters)
{
    return QStringLiteral("Only the first %1 characters of this file were indexed: it holds more text than a brain "
                          "takes from one file.")
        .arg(QLocale(QLocale::English).toString(qlonglong(characters)));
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
    return {};
}

} // namespace corvane
