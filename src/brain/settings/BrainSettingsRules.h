#pragma once

#include "ai/factory/ModelLists.h"
#include "redaction/BrainDirectory.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

namespace corvane::brainsettings {

/// The most characters (grapheme clusters) a new brain's name holds.
inline constexpr int maxNameLength = 30;

/// The ignore list as stored from the editor's text: one entry per line, spaces and tabs trimmed
/// from both ends, empty lines dropped, order and duplicates kept.
QStringList cleanIgnoreList(const QString& text);

/// Whether a name holds at least one letter or digit, in any script.
bool hasLetterOrDigit(const QString& name);

/// "model (provider)", the label of a model choice.
QString modelLabel(const QString& model, const QString& provider);

/// The providers a model list shows, in code-point order, those without models left out.
QStringList providerSections(const ModelsByProvider& models);

/// The explanation under the redaction segments.
QString redactionExplanation(BrainSmartRedactionMode mode, bool globalSwitchOn);

/// Where a drop-down's list goes, in top-down screen coordinates: centred on the anchor and moved
/// by `xOffset`, kept inside `available` horizontally; below the anchor (`gap` away) when the
/// list's real height fits there, else above it when it fits there, else on the side with more
/// room, cut to that room.
QRect panelRect(const QRect& anchor, const QSize& panel, const QRect& available, int xOffset, int gap);

/// The height of the on-device model list for `entries` models: 40 per entry plus its header, at
/// most 400.
int offlineListHeight(int entries);

} // namespace corvane::brainsettings
