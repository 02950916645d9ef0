#include "onboarding/DeviceReadinessFacts.h"

#include <QDir>
#include <QStorageInfo>
#include <QSysInfo>

namespace corvane::onboarding {

DeviceReadinessFacts DeviceReadinessFacts::readSystem()
{
    DeviceReadinessFacts facts;
    facts.device = DeviceFacts::readSystem();
    facts.osName = QSysInfo::prettyProductName();
    const QStorageInfo home(QDir::homePath());
    if (home.isValid() && home.isReady()) {
        facts.homeFreeBytes = home.bytesAvailable();
    }
    return facts;
}

} // namespace corvane::onboarding
