#pragma once

#include "support/SupportTicketForm.h"
#include "ui/kit/WebPageSheet.h"

#include <QString>

#include <memory>

namespace corvane {
class AlertService;
class KeyValueStore;
} // namespace corvane

namespace corvane::ui {

/// What the support screen, the support window and their ticket form are built over.
struct SupportScreenServices
{
    /// The settings: the stored e-mail of the ticket form.
    std::shared_ptr<KeyValueStore> defaults;
    /// The ticket form's failure alert.
    AlertService* alerts = nullptr;
    /// The installation facts of the ticket's system information.
    support::SupportTicketForm::Facts facts;
    UrlOpener openUrl;
    /// The documentation and video pages (settings); empty opens nothing.
    QString docsUrl;
    QString videosUrl;
    /// The frequently asked questions' page, read where no support service answers.
    QString faqUrl;
    /// Where a ticket goes as an e-mail when no support service is set up.
    QString supportAddress;
    bool tovaloEdition = false;
};

} // namespace corvane::ui
