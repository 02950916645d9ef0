#pragma once

#include <QStringList>

namespace corvane {

/// The order lists of names are shown in: letter case ignored and runs of digits compared by
/// value ("Tone 2" before "tone 10"), whatever the system's locale; equal names keep their order.
bool titleLess(const QString& a, const QString& b);
QStringList sortedTitles(QStringList titles);

} // namespace corvane
