/*
 * Turns the raw error text of an indexing run into something fit to show or report. One static
 * table pairs marker texts with a kind and a user message; the lookup scans it and hands back a
 * row, and the kind function reduces that row to its short name. The service label is separate and
 * depends only on its arguments.
 */
#include "brain/indexing/IndexFailures.h"

namespace corvane::indexing {

const QList<IndexFailure>& knownIndexFailures()
{
    // Built on the first call and kept until the program ends, so pointers to its rows stay valid.
    // Row order matters, since a later row overrides an earlier one.
    static const QList<IndexFailure> table {
        { { QStringLiteral("You exceeded your current quota"),
              QStringLiteral("Please add a payment method to your account") },
            QStringLiteral("quota"),
            QStringLiteral("Your OpenAI account needs a credit card set up to use it further. Checkout "
                           "https://corvane.app/help/openai-quota") },
        { { QStringLiteral("Error: 'ret == (size)' failed:") }, QStringLiteral("corrupted"),
            QStringLiteral(
                "Your brain data seems to have become corrupted. Unfortunately, you need to recreate your brain.") },
        { { QStringLiteral("Stream has ended unexpectedly") }, QStringLiteral("brokenFile"),
            QStringLiteral("The input file could not be processed; it could be a broken file.") },
        { { QStringLiteral("PyCryptodome is required for AES") }, QStringLiteral("encryptedPdf"),
            QStringLiteral(
                "Your PDF file has encryption enabled. Please export it from the Preview app to remove it.") },
        { { QStringLiteral("Too Many Requests") }, QStringLiteral("rateLimited"),
            QStringLiteral("You have exceeded your request limit; please try again later.") },
        { { QStringLiteral("$.input") }, QStringLiteral("badInput"),
            QStringLiteral(
                "Something went wrong with the input data. Please contact the creator with details. Visit the "
                "Support tab under Preferences.") },
    };
    return table;
}

const IndexFailure* recogniseIndexFailure(const QString& detail)
{
    const IndexFailure* found = nullptr;
    for (const IndexFailure& failure : knownIndexFailures()) {
        for (const QString& marker : failure.markers) {
            // A case-sensitive substring test: "too many requests" does not match the rate limit
            // row.
            if (detail.contains(marker)) {
                // No early exit, so later matches overwrite earlier ones: a detail holding both
                // "Stream has ended unexpectedly" and "Too Many Requests" yields "rateLimited".
                found = &failure;
            }
        }
    }
    return found;
}

QString indexFailureKind(const QString& detail)
{
    const IndexFailure* failure = recogniseIndexFailure(detail);
    return failure ? failure->kind : QStringLiteral("unknown");
}

QString embeddingServiceLabel(const QString& provider, bool tovaloEdition)
{
    if (provider == u"OpenAI") {
        return QStringLiteral("openAI-Embedding ");
    }
    // Both conditions must hold; the same provider with the flag false falls through to the
    // default label.
    if (tovaloEdition && provider == u"Tovalo") {
        return QStringLiteral("Tovalo-Embedding ");
    }
    return QStringLiteral("Corvane-Embedding");
}

} // namespace corvane::indexing
