#pragma once

#include <QString>

namespace corvane::templates {
class TemplateServices;
}

namespace corvane::ui {

class BlogView;
class BookView;
class CopyView;
class EmailView;
class PresentationView;
class ReplyEmailView;
class RepurposeView;

/// Builds the writing-template windows' content over one set of template services; the window
/// openers put each in its slot. Every window built gets a fresh form.
class TemplateViews
{
public:
    explicit TemplateViews(templates::TemplateServices& services);

    BlogView* makeBlogView();
    EmailView* makeEmailView();
    CopyView* makeCopyView();
    BookView* makeBookView();
    /// `input` is the text to repurpose.
    RepurposeView* makeRepurposeView(const QString& input);
    /// `appType` names the application the `incoming` message came from.
    ReplyEmailView* makeReplyView(const QString& appType, const QString& incoming);
    PresentationView* makePresentationView();

private:
    templates::TemplateServices& m_services;
};

} // namespace corvane::ui
