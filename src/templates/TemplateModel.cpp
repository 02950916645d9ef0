#include "templates/TemplateModel.h"

#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"

namespace corvane::templates {

TemplateServices::~TemplateServices() = default;

TemplateModel::TemplateModel(TemplateServices& services, QObject* parent)
    : QObject(parent)
    , m_services(services)
{ }

TemplateModel::~TemplateModel() = default;

void TemplateModel::start(TemplateRequest request, std::function<void(const QString&)> land)
{
    // The prompt holds the user's text: only its kind is logged.
    print("Template request", request.type);
    const quint64 id = ++m_runId;
    m_busy = true;
    m_error.clear();
    announce();
    detach(run(QPointer<TemplateModel>(this), id, std::move(request), std::move(land)),
        QStringLiteral("Template request"));
}

void TemplateModel::refuse(const QString& message)
{
    m_error = message;
    announce();
}

QCoro::Task<void> TemplateModel::run(
    QPointer<TemplateModel> self, quint64 id, TemplateRequest request, std::function<void(const QString&)> land)
{
    auto asking = self->m_services.complete(std::move(request));
    Result<QString> reply = co_await std::move(asking);
    if (!self || self->m_runId != id) {
        // The window went, or a newer Submit owns it now.
        co_return;
    }
    self->m_busy = false;
    if (!reply) {
        self->m_error = reply.error().message().isEmpty() ? QStringLiteral("The request failed.")
                                                          : reply.error().message().left(300);
        self->announce();
        co_return;
    }
    land(reply.value());
    self->announce();
}

} // namespace corvane::templates

#include "moc_TemplateModel.cpp"
