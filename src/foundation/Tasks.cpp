#include "foundation/Tasks.h"

#include "foundation/AppError.h"
#include "foundation/DebugLog.h"

namespace corvane {

void detail::logDetachedFailure(const QString& what, std::exception_ptr failure)
{
    QString reason;
    try {
        std::rethrow_exception(failure);
    } catch (const AppException& e) {
        reason = e.error().describe();
    } catch (const std::exception& e) {
        reason = QString::fromUtf8(e.what());
    } catch (...) {
        reason = QStringLiteral("unknown exception");
    }
    print(what + QStringLiteral(" failed: ") + reason);
}

} // namespace corvane
