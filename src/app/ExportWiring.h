#pragma once

#include "chat/export/ExportViewModel.h"
#include "vocabulary/ModelPreference.h"

#include <functional>
#include <memory>

namespace corvane {

class AIEntries;
class AlertService;
class Clipboard;
class FilePathHub;
class LanguageIdentifier;
class PdfDocumentWriter;

/// What the program's exports are made with: the user's chat model (redacted requests through the
/// AI entries), the desktop's PDF layout, the presentation writer and the exports folder of the
/// application folder. Keep the wiring alive while exporters made from its environment run.
class ExportWiring
{
public:
    struct Services
    {
        std::shared_ptr<AIEntries> entries;
        /// The exports folder lies in the application folder, which follows the storage setting.
        std::shared_ptr<FilePathHub> paths;
        std::shared_ptr<const LanguageIdentifier> language;
        std::shared_ptr<Clipboard> clipboard;
        std::shared_ptr<AlertService> alerts;
        /// The user's chat model, asked at each export.
        std::function<ModelPreference()> chatModel;
        /// Pastes into the application the user was working in; false where it could not.
        std::function<bool(const QString&)> pasteBack;
    };

    explicit ExportWiring(Services services);
    ~ExportWiring();

    /// The environment exporters are made with; its pointers live as long as this wiring.
    chat::ExportEnvironment environment() const;
    /// The export sheet's services: the environment writing into the user's exports folder, the
    /// clipboard, the alerts and the paste into the application the user was working in; the views
    /// add the opener of written files and the file manager.
    chat::ExportSheetServices sheetServices() const;
    /// Where the export sheet writes: the user's documents folder, their home without one.
    static QString userExportsFolder();

private:
    Services m_services;
    std::unique_ptr<chat::ExportModel> m_model;
    std::unique_ptr<PdfDocumentWriter> m_pdf;
    std::unique_ptr<chat::PresentationWriter> m_presentations;
};

} // namespace corvane
