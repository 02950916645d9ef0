#pragma once

#include <QString>

namespace corvane {

/// The program's version, the project's as the build was configured: every view that names the
/// version, and the choice of the release notes shown, read this one text.
QString programVersion();

} // namespace corvane
