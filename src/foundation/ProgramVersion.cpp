/*
 * Turns the CORVANE_PROGRAM_VERSION macro, which must expand to a string literal, into a QString.
 */
#include "foundation/ProgramVersion.h"

namespace corvane {

QString programVersion()
{
    return QStringLiteral(CORVANE_PROGRAM_VERSION);
}

} // namespace corvane
