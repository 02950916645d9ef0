/*
 * Fills the support mail's context from the settings, the application and the machine on each
 * call, caching nothing, so a changed setting shows in the next mail.
 */
#include "mainwindow/InstallationMail.h"

#include "ai/offline/DeviceInfo.h"
#include "foundation/KeyValueStore.h"
#include "text/AppURLs.h"
#include "vocabulary/AIProviderEnum.h"

#include <QCoreApplication>
#include <QSysInfo>

namespace corvane {

namespace {

QString processorTypeName(ProcessorType type)
{
    switch (type) {
    case ProcessorType::x86_64:
        return QStringLiteral("x86_64");
    case ProcessorType::arm64:
        return QStringLiteral("arm64");
    case ProcessorType::unknown:
        break;
    }
    return QStringLiteral("Unknown");
}

} // namespace

mainwindow::SupportMailContext installationMailContext(const KeyValueStore& defaults, bool tovaloEdition)
{
    mainwindow::SupportMailContext context;
    context.supportAddress = defaults.stringValue(supportEmailAddressKey, QString::fromUtf16(AppURLs::supportEmail));
    context.appVersion = QCoreApplication::applicationVersion();
    // A stored value that names no known engine gives no result here, and the edition's default
    // engine is written instead.
    const std::optional<AiEngine> engine = aiEngine::fromRaw(defaults.stringValue(QStringLiteral("aiEngine")));
    context.aiEngine = aiEngine::rawValue(engine.value_or(aiEngine::getDefault(tovaloEdition)));
    context.supportId = defaults.stringValue(QStringLiteral("anonymousId"));
    context.osVersion = QSysInfo::prettyProductName();
    const ProcessorInfo processor = DeviceInfo().processorInfo();
    // An empty brand on an arm64 machine gives "Unknown (arm64)"; the brand and the type fall back
    // independently.
    context.hardware = (processor.brand.isEmpty() ? QStringLiteral("Unknown") : processor.brand) + QStringLiteral(" (")
        + processorTypeName(processor.type) + QStringLiteral(")");
    // The last failed action and the model stay unset, so the mail leaves those lines out unless
    // the caller fills them.
    context.tovaloProvider = tovaloEdition;
    return context;
}

} // namespace corvane
