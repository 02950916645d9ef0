/*
 * Gives tests a real PIIRedactor and the provider-facing PIIProviderRedactor around it, with
 * scripted language and name recognition in place of models. Both constructors feed the same
 * settings and brain snapshot to the core, then hand the core and those settings to the outer
 * redactor. Settings and synced values live in temporary storage owned by the struct.
 */
#pragma once

#include "ai/provider/PIIProviderRedactor.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UserDefaults.h"
#include "platform/LanguageIdDouble.h"
#include "platform/LanguageTaggerDouble.h"
#include "redaction/BrainDirectory.h"
#include "redaction/PIIDetector.h"
#include "redaction/PIIRedactor.h"
#include "redaction/RedactionSettings.h"

#include <QTemporaryDir>

#include <memory>

namespace corvane::test {

/// The program's redaction core behind the providers' interface, its maps under `folder`: "Alice"
/// and "Bob" are names, and `dataDetector` (none: no addresses, dates or links) finds the rest.
struct ProgramRedaction
{
    // Member initializers run before this body, so `tagger`, `settings` and `brains` already exist
    // when the core is built from them.
    ProgramRedaction(const QString& folder, int maxCachedScopes, std::shared_ptr<const DataDetector> dataDetector = {})
    {
        for (const char* name : { "Alice", "Bob" }) {
            tagger->script(QString::fromUtf8(name), { { NameTag::personalName, 0.95 } });
        }
        core = std::make_shared<PIIRedactor>(PIIRedactor::Services {
            std::make_shared<PIIDetector>(
                tagger, std::make_shared<LanguageIdDouble>(QStringLiteral("en")), std::move(dataDetector)),
            settings, brains, nullptr, EntityMapFiles(folder + QStringLiteral("/maps")), maxCachedScopes });
        redactor = std::make_shared<PIIProviderRedactor>(core, settings);
    }
    /// The same over `detector` (the one the program ships, say).
    ProgramRedaction(const QString& folder, std::shared_ptr<const PIIDetector> detector)
    {
        // The 256 fills the place that `maxCachedScopes` has in the other constructor.
        core = std::make_shared<PIIRedactor>(PIIRedactor::Services {
            std::move(detector), settings, brains, nullptr, EntityMapFiles(folder + QStringLiteral("/maps")), 256 });
        redactor = std::make_shared<PIIProviderRedactor>(core, settings);
    }

    std::shared_ptr<LanguageTaggerDouble> tagger = std::make_shared<LanguageTaggerDouble>();
    std::unique_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    QTemporaryDir syncedDir;
    SyncedKeyValueStore synced { syncedDir.filePath(QStringLiteral("synced.json")) };
    std::shared_ptr<BrainDirectorySnapshot> brains = std::make_shared<BrainDirectorySnapshot>();
    // Built from `defaults`, `synced` and `brains`, so it must stay declared below them; likewise
    // `syncedDir` has to come before `synced`, whose file lies in it.
    std::shared_ptr<RedactionSettings> settings = std::make_shared<RedactionSettings>(*defaults, synced, brains);
    std::shared_ptr<PIIRedactor> core;
    std::shared_ptr<PIIProviderRedactor> redactor;
};

} // namespace corvane::test
