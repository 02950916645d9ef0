/*
 * Creates the template views, passing the same services object to their constructors. The views
 * come back without a parent, so the caller has to place or delete them.
 */
#include "ui/templates/TemplateViews.h"

#include "templates/ShortFormModels.h"
#include "ui/templates/ShortFormViews.h"
#include "ui/templates/WriterViews.h"

namespace corvane::ui {

// Keeps only a reference, so the services must outlive this object.
TemplateViews::TemplateViews(templates::TemplateServices& services)
    : m_services(services)
{ }

BlogView* TemplateViews::makeBlogView()
{
    return new BlogView(m_services);
}

EmailView* TemplateViews::makeEmailView()
{
    return new EmailView(m_services);
}

CopyView* TemplateViews::makeCopyView()
{
    return new CopyView(m_services);
}

BookView* TemplateViews::makeBookView()
{
    return new BookView(m_services);
}

RepurposeView* TemplateViews::makeRepurposeView(const QString& input)
{
    auto* view = new RepurposeView(m_services);
    view->model().setInput(input);
    return view;
}

ReplyEmailView* TemplateViews::makeReplyView(const QString& appType, const QString& incoming)
{
    auto* view = new ReplyEmailView(m_services, appType);
    // The message goes in through the model, while the application type is a constructor argument.
    view->model().setIncoming(incoming);
    return view;
}

PresentationView* TemplateViews::makePresentationView()
{
    return new PresentationView(m_services);
}

} // namespace corvane::ui
