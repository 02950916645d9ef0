#pragma once

#include "foundation/Result.h"

#include <QByteArray>
#include <QString>

namespace corvane {

/// The readable body of an e-mail message (RFC 5322 / MIME): the first plain-text part that is not
/// an attachment, else the first HTML part as readable text; transfer encodings and character sets
/// decoded. Fails for bytes that are not a message.
Result<QString> mailBodyText(const QByteArray& message);

} // namespace corvane
