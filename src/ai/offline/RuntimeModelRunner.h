#pragma once

#include "ai/offline/LocalChatEngine.h"
#include "ai/offline/RuntimePlugin.h"

namespace corvane {

/// Runs models in their own package format through the runtime plug-in: compiles packages into a
/// folder of the runtime's own, opens one compiled model at a time and hands features across the
/// plug-in's JSON form. Blocking, as the model-runner layer is.
class RuntimeModelRunner : public ModelRunner
{
public:
    RuntimeModelRunner(std::shared_ptr<RuntimePlugin> plugin, QString compiledFolder);
    ~RuntimeModelRunner() override;

    Result<QString> compileModel(const QString& sourcePath) override;
    Result<void> load(const QString& compiledPath) override;
    void unload() override;
    ModelDescription description() const override;
    Result<FeatureProvider> predict(const FeatureProvider& inputs) override;

private:
    std::shared_ptr<RuntimePlugin> m_plugin;
    QString m_compiledFolder;
    corvane_model* m_model = nullptr;
    ModelDescription m_description;
};

} // namespace corvane
