#pragma once

#include "ai/offline/ChatEngine.h"

#include <memory>

namespace corvane {

class OfflineCrashGuard;
class OfflineTelemetry;

/// One tiny generation on a freshly loaded chat model, under the crash marker: a model that takes
/// the program down on its first answer is then quarantined at the next launch instead of doing
/// it again. An empty answer passes; a failure is returned as it came.
namespace OfflineInferenceCanary {
QCoro::Task<Result<void>> run(
    std::shared_ptr<ChatEngine> engine, QString modelId, OfflineCrashGuard* crashGuard, OfflineTelemetry* telemetry);
}

} // namespace corvane
