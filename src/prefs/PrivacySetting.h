#pragma once

#include <QString>

namespace corvane {

class KeyValueStore;

/// The one switch of anonymous usage events, shared by every settings screen that shows it. The
/// usage log reads it before each event, so storing it starts or stops them at once.
namespace privacySetting {

inline const QString key = QStringLiteral("privacyTrackingAllowed");
/// On unless an explicit false is stored (absent or of another kind: on).
bool isAllowed(const KeyValueStore& defaults);
void setAllowed(KeyValueStore& defaults, bool allowed);

} // namespace privacySetting

} // namespace corvane
