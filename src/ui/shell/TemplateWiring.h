#pragma once

#include "templates/TemplateModel.h"

#include <memory>

namespace corvane {

class TemplateHost;
class AIEntries;
class Clipboard;
class SyncedKeyValueStore;
class UserDefaults;
class ShellWritingHost;

/// The template windows' road into the program: requests go to the AI engine's entry point with
/// the model chosen for their feature (redacted there), decks to the writing host's presentation
/// folder, copies to the clipboard and inserts back into the application the user came from.
/// GUI thread.
class ProgramTemplateServices final : public templates::TemplateServices
{
public:
    struct Services
    {
        std::shared_ptr<AIEntries> entries;
        std::shared_ptr<ShellWritingHost> host;
        std::shared_ptr<Clipboard> clipboard;
        std::shared_ptr<UserDefaults> defaults;
        std::shared_ptr<SyncedKeyValueStore> synced;
        /// Where decks are written: the program's exports folder.
        QString exportsFolder;
    };

    /// The composed program's services of that kind.
    static Services over(const TemplateHost& host);

    explicit ProgramTemplateServices(Services services);

    QCoro::Task<Result<QString>> complete(templates::TemplateRequest request) override;
    Result<QString> writeDeck(const QString& reply, const QString& title) override;
    void copyText(const QString& text) override;
    void insertIntoSource(const QString& text) override;
    KeyValueStore& settings() override;

private:
    Services m_services;
};

} // namespace corvane
