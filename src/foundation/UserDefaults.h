#pragma once

#include "foundation/KeyValueStore.h"

#include <memory>

class QTemporaryDir;

namespace corvane {

/// The app-wide settings: typed values in one JSON file, with registered defaults.
/// See `KeyValueStore` for reads, writes, thread safety and the change signal.
class UserDefaults : public KeyValueStore
{
    Q_OBJECT

public:
    /// Opens (or starts) the settings file at `path`; an unreadable file is kept aside and the
    /// settings start empty.
    explicit UserDefaults(const QString& path = defaultPath(), QObject* parent = nullptr);
    ~UserDefaults() override;

    /// "settings.json" in the application's configuration folder.
    static QString defaultPath();

    /// Settings in a temporary folder that goes away with the instance, for tests.
    static std::unique_ptr<UserDefaults> createTemporary();

    /// Values returned for keys that hold no stored value. Not saved; registering again adds to
    /// (and overrides) earlier defaults; announces nothing.
    void registerDefaults(const QVariantMap& defaults) { setDefaults(defaults); }

private:
    std::unique_ptr<QTemporaryDir> m_temporaryFolder;
};

} // namespace corvane
