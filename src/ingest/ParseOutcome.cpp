#include "ingest/ParseOutcome.h"

namespace corvane {

ParseOutcome ParseOutcome::fromText(QString text)
{
    if (text.trimmed().isEmpty()) {
        return failed(QStringLiteral("No content extracted."));
    }
    return { Kind::Parsed, std::move(text), {} };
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
