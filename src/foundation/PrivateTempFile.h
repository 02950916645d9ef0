#pragma once

#include "foundation/Result.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryFile>

#include <memory>

namespace corvane {

/// `bytes` in a new file of the system's temporary folder, for a reader that needs a path (the
/// document parsers). The file is created exclusively under a random name ("corvane-<kind>-XXXXXX"
/// with `suffix`), so no other user can have put a file or a link there first, and only this user
/// may read it. It is removed as the last copy of the pointer goes, on every road: a parse that
/// failed, a caller that stopped waiting. Fails with a readable message, leaving nothing behind,
/// when the file cannot be made or written whole.
Result<std::shared_ptr<QTemporaryFile>> privateTempFile(
    const QByteArray& bytes, const QString& kind, const QString& suffix);

} // namespace corvane
