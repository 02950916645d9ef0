#include "text/MachineInfo.h"

#include <sys/utsname.h>

namespace corvane {

QString getCPUArchitecture()
{
    utsname name {};
    if (uname(&name) != 0) {
        return {};
    }
    const QString machine = QString::fromLatin1(name.machine);
    return machine.section(u',', 0, 0);
}

} // namespace corvane
