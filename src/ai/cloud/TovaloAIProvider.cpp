#include "ai/cloud/TovaloAIProvider.h"

namespace corvane {

TovaloAIProvider::TovaloAIProvider(
    std::shared_ptr<const ProviderEnvironment> environment, Options options, QUrl root, std::optional<QUrl> chatAddress)
    : BaseAIProvider(std::move(environment), std::move(options))
    , m_chat(chatAddress.value_or(cloudService::under(root, chatPath)))
{
    fillFromCatalogue();
}

std::shared_ptr<BaseAIProvider> TovaloAIProvider::clone() const
{
    return std::shared_ptr<TovaloAIProvider>(new TovaloAIProvider(*this));
}

void TovaloAIProvider::fillFromCatalogue()
{
    m_tables.replace(cloudService::catalogueLists(environment().get(), QStringLiteral("Tovalo")));
}

QCoro::Task<bool> TovaloAIProvider::setup(ProviderMeta)
{
    fillFromCatalogue();
    co_return true;
}

QString TovaloAIProvider::getModelMatch(const QString& name) const
{
    // The store edition's mapping of GPT-4 ids would turn "openai/gpt-4.1-mini" into a bare
    // "gpt-4o": another model, under a name the proxy does not know.
    if (name.contains(u'/')) {
        return name;
    }
    return BaseAIProvider::getModelMatch(name);
}

QString TovaloAIProvider::migrateModelPreference(const QString& model)
{
    return model.contains(u'/') ? model : QStringLiteral("openai/") + model;
}

} // namespace corvane
