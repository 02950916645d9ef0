#pragma once

#include "mainwindow/BannerStackModel.h"

namespace corvane {

class KeyValueStore;

/// What a support e-mail says about this installation, read at the moment of asking: the support
/// address (the setting "supportEmailAddress", else the maker's), the version, the older writing
/// features' AI engine, the anonymous id, the system and the processor. The error-specific lines
/// are the caller's.
mainwindow::SupportMailContext installationMailContext(const KeyValueStore& defaults, bool tovaloEdition);

inline const QString supportEmailAddressKey = QStringLiteral("supportEmailAddress");

} // namespace corvane
