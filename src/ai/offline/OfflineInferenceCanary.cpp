/*
 * Runs a single generation with the prompt "." between writing and clearing the crash marker, and
 * reports start, outcome and elapsed time to telemetry. The engine must not be null, while the
 * guard and the telemetry may be. The engine and the model id are taken by value, so they stay
 * alive while the coroutine is suspended.
 */
#include "ai/offline/OfflineInferenceCanary.h"

#include "ai/offline/OfflineCrashGuard.h"
#include "ai/offline/OfflineTelemetry.h"

#include <QElapsedTimer>

namespace corvane::OfflineInferenceCanary {

QCoro::Task<Result<void>> run(
    std::shared_ptr<ChatEngine> engine, QString modelId, OfflineCrashGuard* crashGuard, OfflineTelemetry* telemetry)
{
    if (crashGuard) {
        crashGuard->write(modelId, OfflineCrashGuard::Phase::canary);
    }
    if (telemetry) {
        telemetry->emit(OfflineTelemetry::Phase::canaryStart, modelId);
    }
    QElapsedTimer elapsed;
    elapsed.start();
    auto generating = engine->generateResponse(QStringLiteral("."), 0.0, false);
    Result<QString> reply = co_await std::move(generating);
    // Cleared before the reply is looked at: a failed reply still means that the process survived,
    // and a marker left behind would quarantine the model at the next launch.
    if (crashGuard) {
        crashGuard->clear();
    }
    if (!reply) {
        if (telemetry) {
            telemetry->emit(OfflineTelemetry::Phase::canaryFailed, modelId, reply.error().message(),
                { { QStringLiteral("elapsedMs"), elapsed.elapsed() } });
        }
        co_return reply.error();
    }
    if (telemetry) {
        telemetry->emit(OfflineTelemetry::Phase::canaryComplete, modelId, QString(),
            { { QStringLiteral("elapsedMs"), elapsed.elapsed() }, { QStringLiteral("length"), reply->size() } });
    }
    co_return Result<void> {};
}

} // namespace corvane::OfflineInferenceCanary
