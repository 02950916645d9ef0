/*
 * Gives the workflow tests a temporary store with the real workflow tables, and builders for
 * complete records. Each builder gives its record a new id and ready values for the fields a test
 * doesn't care about, so a test spells out only what it is about.
 */
#pragma once

#include "foundation/Sqlite.h"
#include "workflow/WorkflowModel.h"
#include "workflow/WorkflowSchema.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace corvane::workflow_test {

/// A store file with the workflow tables, as the main store makes them.
struct WorkflowStoreFile
{
    // Declared before path, which is computed from it; the folder and the store go away with the
    // object.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("CorvanePresets.sqlite"));

    WorkflowStoreFile()
    {
        auto db = sqlite::Database::open(path);
        EXPECT_TRUE(db.ok());
        for (const QStringList& step : workflowSchemaPart().steps) {
            for (const QString& statement : step) {
                EXPECT_TRUE(db->exec(statement).ok());
            }
        }
    }

    // Opens its own connection, so it sees what has been committed and not what a storage still
    // holds open. A table name cannot be bound as a parameter, hence the joined text.
    qint64 count(const QString& table) const
    {
        auto db = sqlite::Database::open(path);
        auto q = db->prepare(QStringLiteral("SELECT COUNT(*) FROM ") + table);
        (void)q->step();
        return q->int64(0);
    }

    // A failing ASSERT leaves this function only; the calling test runs on.
    void exec(const QString& sql) const
    {
        auto db = sqlite::Database::open(path);
        ASSERT_TRUE(db->exec(sql).ok()) << db->lastErrorMessage().toStdString();
    }
};

inline AgentFilter makeFilter(QString name, qint64 order)
{
    return AgentFilter { QUuid::createUuid(), std::move(name), FilterType::regex, QStringLiteral("matches"),
        QStringLiteral("^a"), order };
}

// Each action has exactly one filter, and the row counts in the storage tests build on that.
inline AgentAction makeAction(QString name, qint64 order, JSONDictionary configuration = {})
{
    return AgentAction { QUuid::createUuid(), std::move(name), ActionType::process, QStringLiteral("does it"),
        std::move(configuration), order, { makeFilter(QStringLiteral("f"), 0) } };
}

// Without arguments the agent has no order and takes the run's first input.
inline Agent makeAgent(QString name, std::optional<qint64> order = std::nullopt,
    std::optional<AgentTool> tool = AgentTool::ai, AgentInputSource source = AgentInputSource::initial)
{
    Agent agent;
    agent.id = QUuid::createUuid();
    agent.name = std::move(name);
    agent.description = QStringLiteral("desc");
    agent.instructions = QStringLiteral("Do the thing");
    agent.inputSource = source;
    agent.type = AgentType::defaultType;
    agent.tool = tool;
    agent.order = order;
    agent.actions = { makeAction(QStringLiteral("act"), 0) };
    return agent;
}

inline Workflow makeWorkflow(QString name, QList<Agent> agents, QString brain = QStringLiteral("Notes"))
{
    return Workflow { QUuid::createUuid(), std::move(name), QStringLiteral("about"), std::move(agents),
        std::move(brain) };
}

} // namespace corvane::workflow_test
