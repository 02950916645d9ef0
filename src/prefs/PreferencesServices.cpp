/*
 * Defines the interfaces' virtual destructors out of line, giving each class one place where its
 * destructor is compiled.
 */
#include "prefs/PreferencesServices.h"

namespace corvane {

PreferencesShell::~PreferencesShell() = default;
UrlOpener::~UrlOpener() = default;
ToneShortcuts::~ToneShortcuts() = default;
IndexingProgressSource::~IndexingProgressSource() = default;
IndexingExclusion::~IndexingExclusion() = default;

} // namespace corvane

#include "moc_PreferencesServices.cpp"
