#include "brain/settings/OfflineModelReadiness.h"

#include "platform/AlertService.h"
#include "support/AsyncTestSupport.h"

#include <gtest/gtest.h>

namespace corvane::chat::test {

namespace chat_offline_test_detail {

OfflineModel model(QString id, QString name, OfflineModelType type, qint64 bytes = 1'200'000'000)
{
    OfflineModel m;
    m.id = std::move(id);
    m.name = std::move(name);
    m.type = type;
    m.fileSizeBytes = bytes;
    return m;
}

} // namespace chat_offline_test_detail
using namespace chat_offline_test_detail;

class ChatOfflineReadinessTest : public ::testing::Test
{
protected:
    /// The one readiness check with the chat's words.
    OfflineModelReadiness readiness()
    {
        OfflineModelReadinessServices services;
        services.getAllModels = [](OfflineModelType type) {
            return type == OfflineModelType::chat
                ? std::vector<OfflineModel> { model(QStringLiteral("llama-3b"), QStringLiteral("Llama 3B"), type) }
                : std::vector<OfflineModel> { model(
                    QStringLiteral("mini-embed"), QStringLiteral("Mini Embed"), type, 90'000'000) };
        };
        services.getState = [this](const QString& id) {
            return states.value(id, OfflineModelState::notDownloaded);
        };
        services.loadModel = [this](OfflineModel m) -> QCoro::Task<bool> {
            loaded.append(m.id);
            co_return loadSucceeds;
        };
        services.downloadModel = [this](const OfflineModel& m) {
            downloaded.append(m.id);
        };
        services.alerts = &alerts;
        return OfflineModelReadiness(services, OfflineReadinessTexts::chat());
    }

    ScriptedAlertService alerts;
    QHash<QString, OfflineModelState> states;
    QStringList loaded;
    QStringList downloaded;
    bool loadSucceeds = true;
};

TEST_F(ChatOfflineReadinessTest, AMissingOrBrokenChatModelIsOfferedByIdOrName)
{
    for (const OfflineModelState state : { OfflineModelState::notDownloaded, OfflineModelState::error }) {
        for (const QString& asked : { QStringLiteral("llama-3b"), QStringLiteral("Llama 3B") }) {
            alerts.clearRecords();
            downloaded.clear();
            loaded.clear();
            states.insert(QStringLiteral("llama-3b"), state);
            alerts.setNextAnswer(QStringLiteral("Download & Start"));
            alerts.setNextAnswer(QStringLiteral("OK"));
            QCoro::waitFor(readiness().checkOfflineModelReadiness(asked, OfflineModelType::chat));

            ASSERT_EQ(alerts.questions().size(), 2);
            const AlertQuestion& prompt = alerts.questions().at(0);
            EXPECT_EQ(prompt.title, QStringLiteral("Offline Model Required"));
            EXPECT_EQ(prompt.buttons, QStringList({ QStringLiteral("Download & Start"), QStringLiteral("Cancel") }));
            EXPECT_EQ(prompt.message,
                QStringLiteral("The chat model \"Llama 3B\" needs to be downloaded and started.\n\nThis model is "
                               "approximately 1.2 GB and will be downloaded to your local machine.\n\nYou can monitor "
                               "the progress in Preferences → Offline tab."));
            EXPECT_EQ(downloaded, QStringList { QStringLiteral("llama-3b") });
            EXPECT_EQ(loaded, QStringList { QStringLiteral("llama-3b") });
            EXPECT_EQ(alerts.questions().at(1).title, QStringLiteral("Download Started"));
        }
    }

    // "Cancel" starts nothing.
    alerts.clearRecords();
    downloaded.clear();
    alerts.setNextAnswer(QStringLiteral("Cancel"));
    QCoro::waitFor(readiness().checkOfflineModelReadiness(QStringLiteral("llama-3b"), OfflineModelType::chat));
    EXPECT_EQ(alerts.questions().size(), 1);
    EXPECT_TRUE(downloaded.isEmpty());
}

TEST_F(ChatOfflineReadinessTest, EachStateGetsItsOwnAnswer)
{
    struct Case
    {
        OfflineModelType type;
        OfflineModelState state;
        QString title;
        QStringList loads;
    };
    const QList<Case> cases {
        { OfflineModelType::chat, OfflineModelState::downloaded, QString(), {} },
        { OfflineModelType::chat, OfflineModelState::loaded, QString(), {} },
        { OfflineModelType::chat, OfflineModelState::compiling, QStringLiteral("Model In Progress"), {} },
        { OfflineModelType::embedding, OfflineModelState::downloaded, QString(), { QStringLiteral("mini-embed") } },
        { OfflineModelType::embedding, OfflineModelState::downloading, QStringLiteral("Embedding Model In Progress"),
            {} },
        { OfflineModelType::embedding, OfflineModelState::notDownloaded,
            QStringLiteral("Offline Embedding Model Required"), {} },
    };
    for (const Case& c : cases) {
        alerts.clearRecords();
        loaded.clear();
        states.insert(QStringLiteral("llama-3b"), c.state);
        states.insert(QStringLiteral("mini-embed"), c.state);
        OfflineModelReadiness checks = readiness();
        if (c.type == OfflineModelType::chat) {
            QCoro::waitFor(checks.checkOfflineModelReadiness(QStringLiteral("llama-3b"), OfflineModelType::chat));
        } else {
            QCoro::waitFor(
                checks.checkOfflineModelReadiness(QStringLiteral("Mini Embed"), OfflineModelType::embedding));
        }
        const QString shown = alerts.questions().isEmpty() ? QString() : alerts.questions().first().title;
        EXPECT_EQ(shown, c.title) << offlineModelState::displayName(c.state).toStdString();
        EXPECT_EQ(loaded, c.loads) << offlineModelState::displayName(c.state).toStdString();
    }

    EXPECT_EQ(OfflineReadinessTexts::chat().inProgressText(
                  QStringLiteral("Llama 3B"), OfflineModelType::chat, OfflineModelState::compiling),
        QStringLiteral("The chat model \"Llama 3B\" is currently compiling....\n\nYou can check the progress in "
                       "Preferences → Offline tab.\n\nPlease wait for the process to complete before starting a "
                       "chat."));

    // An unknown model shows nothing.
    alerts.clearRecords();
    QCoro::waitFor(readiness().checkOfflineModelReadiness(QStringLiteral("gpt-4o"), OfflineModelType::chat));
    EXPECT_TRUE(alerts.questions().isEmpty());
}

TEST_F(ChatOfflineReadinessTest, AnIndexingModelThatFailsToLoadIsReportedAsCritical)
{
    states.insert(QStringLiteral("mini-embed"), OfflineModelState::downloaded);
    loadSucceeds = false;
    QCoro::waitFor(readiness().checkOfflineModelReadiness(QStringLiteral("mini-embed"), OfflineModelType::embedding));
    ASSERT_EQ(alerts.questions().size(), 1);
    const AlertQuestion& failure = alerts.questions().first();
    EXPECT_EQ(failure.title, QStringLiteral("Embedding Model Loading Failed"));
    EXPECT_EQ(failure.style, AlertStyle::Critical);
    EXPECT_EQ(failure.message,
        QStringLiteral(
            "Failed to load the indexing model \"Mini Embed\".\n\nFailed to load the embedding model. Please "
            "try again or check Preferences → Offline tab."));
}

} // namespace corvane::chat::test
