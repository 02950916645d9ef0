#pragma once

#include "chat/export/ExportViewModel.h"

#include <memory>

namespace corvane {

class AppDelegate;
class PdfDocumentWriter;

/// What the program's exports are made with: the user's chat model (redacted requests through the
/// AI entries), the desktop's PDF layout, the presentation writer and the exports folder of the
/// application folder. Keep the wiring alive while exporters made from its environment run.
class ExportWiring
{
public:
    explicit ExportWiring(AppDelegate& delegate);
    ~ExportWiring();

    /// The environment exporters are made with; its pointers live as long as this wiring.
    chat::ExportEnvironment environment() const;
    /// The export sheet's services: the environment, the clipboard, the alerts and the paste into
    /// the application the user was working in; the views add the opener of written files.
    chat::ExportSheetServices sheetServices() const;

private:
    AppDelegate& m_delegate;
    std::unique_ptr<chat::ExportModel> m_model;
    std::unique_ptr<PdfDocumentWriter> m_pdf;
    std::unique_ptr<chat::PresentationWriter> m_presentations;
};

} // namespace corvane
