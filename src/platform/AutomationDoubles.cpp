#include "platform/Automation.h"
#include "platform/GlobalInput.h"
#include "platform/SyntheticKeys.h"

namespace corvane {

AppAutomation::~AppAutomation() = default;
WindowSystem::~WindowSystem() = default;
SyntheticKeys::~SyntheticKeys() = default;
GlobalInputMonitor::~GlobalInputMonitor() = default;

ScriptOutcome ScriptedAutomation::run(const QString& source)
{
    scripts.append(source);
    if (answers.isEmpty()) {
        return {};
    }
    return answers.takeFirst();
}

bool ScriptedWindowSystem::activate(qint64 windowId)
{
    activated.append(windowId);
    return true;
}

} // namespace corvane

#include "moc_GlobalInput.cpp"
