#include "agent/ReActTool.h"

namespace corvane::agent {

AppError reActToolError(const QString& message)
{
    return AppError(reActToolErrorDomain, 1, message);
}

} // namespace corvane::agent
