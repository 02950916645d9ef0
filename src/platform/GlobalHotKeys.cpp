#include "platform/GlobalHotKeys.h"

namespace corvane {

GlobalHotKeys::~GlobalHotKeys() = default;

bool RecordingHotKeys::grab(const QString& name, QKeyCombination combination)
{
    if (m_taken.contains(combination)) {
        m_grabs.remove(name);
        return false;
    }
    m_grabs.insert(name, combination);
    return true;
}

bool RecordingHotKeys::press(QKeyCombination combination)
{
    for (auto it = m_grabs.cbegin(); it != m_grabs.cend(); ++it) {
        if (it.value() == combination) {
            Q_EMIT released(it.key());
            return true;
        }
    }
    return false;
}

} // namespace corvane

#include "moc_GlobalHotKeys.cpp"
