#pragma once

#include "templates/TemplateRuns.h"

namespace corvane {

class AppDelegate;

/// The template windows' road into the program: requests go to the AI engine's entry point with
/// the model chosen for their feature (redacted there), decks to the writing host's presentation
/// folder, copies to the clipboard and inserts back into the application the user came from.
/// GUI thread; lives as long as the delegate's shell.
class ProgramTemplateServices final : public templates::TemplateServices
{
public:
    explicit ProgramTemplateServices(AppDelegate& delegate);

    QCoro::Task<Result<QString>> complete(templates::TemplateRequest request) override;
    Result<QString> writeDeck(const QString& reply, const QString& title) override;
    void copyText(const QString& text) override;
    void insertIntoSource(const QString& text) override;
    KeyValueStore& settings() override;

private:
    AppDelegate& m_delegate;
};

} // namespace corvane
