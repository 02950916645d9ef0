#pragma once

#include <QString>

namespace corvane {

/// The three editions built from one code base; they differ only in their application
/// identifier.
enum class Edition
{
    Direct,
    AppStore,
    Tovalo,
};

/// The edition an identifier names: "-tovalo" or "-appstore" anywhere in it (case-sensitive);
/// anything else, the empty identifier included, is the direct edition.
Edition editionOf(const QString& applicationIdentifier);

/// The running program's identifier: the application object's "bundleIdentifier" property,
/// which the launch sets from the build's configuration; empty when unset.
QString applicationIdentifier();

/// Whether this process runs as the Tovalo edition; without an identifier traces "No bundle
/// identifier found" and answers false. Read on every call; any thread.
bool isTovalo();
/// Whether this process runs as the App Store edition.
bool isAppStore();

/// Always true: the floater's super command is on.
inline bool isFloaterSuperCommandEnabled()
{
    return true;
}

} // namespace corvane
