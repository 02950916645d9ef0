#include "ai/offline/RuntimeModelRunner.h"

#include "foundation/DebugLog.h"
#include "foundation/PrivateFiles.h"

#include <QDir>
#include <QJsonDocument>

namespace corvane {

namespace runtime_model_detail {

/// What a synchronous plug-in call answered through its callback.
struct Answer
{
    std::optional<QByteArray> text;
    std::optional<QString> error;
};

void keepAnswer(void* context, const char* text, const char* error)
{
    auto* answer = static_cast<Answer*>(context);
    if (error) {
        answer->error = QString::fromUtf8(error);
    } else if (text) {
        answer->text = QByteArray(text);
    }
}

/// The answer's text, or the runtime's error; a call that answered nothing is an error too.
Result<QByteArray> textOf(const Answer& answer)
{
    if (answer.error) {
        return AppError(runtimeErrorDomain, int(RuntimeError::runtimeFailure), *answer.error);
    }
    if (!answer.text) {
        return runtimeError(RuntimeError::noResponse);
    }
    return *answer.text;
}

} // namespace runtime_model_detail

using namespace runtime_model_detail;

RuntimeModelRunner::RuntimeModelRunner(std::shared_ptr<RuntimePlugin> plugin, QString compiledFolder)
    : m_plugin(std::move(plugin))
    , m_compiledFolder(std::move(compiledFolder))
{ }

RuntimeModelRunner::~RuntimeModelRunner()
{
    unload();
}

Result<QString> RuntimeModelRunner::compileModel(const QString& sourcePath)
{
    if (!m_plugin->modelCompile) {
        return runtimeError(RuntimeError::compileMissing);
    }
    makePrivateFolder(m_compiledFolder);
    Answer answer;
    m_plugin->modelCompile(
        sourcePath.toUtf8().constData(), m_compiledFolder.toUtf8().constData(), &keepAnswer, &answer);
    Result<QByteArray> location = textOf(answer);
    if (!location) {
        return location.error();
    }
    return QString::fromUtf8(*location);
}

Result<void> RuntimeModelRunner::load(const QString& compiledPath)
{
    unload();
    Answer failure;
    corvane_model* model = m_plugin->modelOpen(compiledPath.toUtf8().constData(), &keepAnswer, &failure);
    if (!model) {
        return AppError(runtimeErrorDomain, int(RuntimeError::runtimeFailure),
            failure.error.value_or(QStringLiteral("The model could not be opened")));
    }
    Answer described;
    m_plugin->modelDescribe(model, &keepAnswer, &described);
    Result<QByteArray> json = textOf(described);
    Result<ModelDescription> description = json ? descriptionFromJson(*json) : Result<ModelDescription>(json.error());
    if (!description) {
        if (m_plugin->modelClose) {
            m_plugin->modelClose(model);
        }
        return description.error();
    }
    m_model = model;
    m_description = std::move(description).value();
    return {};
}

void RuntimeModelRunner::unload()
{
    if (m_model && m_plugin->modelClose) {
        m_plugin->modelClose(m_model);
    }
    m_model = nullptr;
    m_description = {};
}

ModelDescription RuntimeModelRunner::description() const
{
    return m_description;
}

Result<FeatureProvider> RuntimeModelRunner::predict(const FeatureProvider& inputs)
{
    if (!m_model) {
        return chatEngineError(ChatEngineError::modelNotLoaded);
    }
    const QByteArray json = QJsonDocument(featuresToJson(inputs)).toJson(QJsonDocument::Compact);
    Answer answer;
    m_plugin->modelPredict(m_model, json.constData(), &keepAnswer, &answer);
    Result<QByteArray> output = textOf(answer);
    if (!output) {
        return output.error();
    }
    return featuresFromJson(*output);
}

} // namespace corvane
