#pragma once

#include "store/ObjectStore.h"
#include "store/StoreSchemas.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>

namespace corvane::storetest {

/// A list of texts from UTF-8 literals.
inline QStringList texts(std::initializer_list<const char*> items)
{
    QStringList list;
    for (const char* item : items) {
        list.append(QString::fromUtf8(item));
    }
    return list;
}

// QCoro::waitFor needs a default-constructible result, which Result<T> is not.
template<typename T> T awaitValue(QCoro::Task<T> task)
{
    std::optional<T> out;
    QCoro::waitFor([](QCoro::Task<T> pending, std::optional<T>* into) -> QCoro::Task<> {
        into->emplace(co_await std::move(pending));
    }(std::move(task), &out));
    return std::move(*out);
}

/// Runs the event loop until `done` holds; false when it did not within the (generous) limit.
template<typename Predicate> bool processUntil(Predicate done, int limitMs = 10000)
{
    QDeadlineTimer deadline(limitMs);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

struct RecordedEvent
{
    QString name;
    QStringList info;
};

/// A temporary folder with the main store in it, and the events and alerts it produced.
class MainStoreFixture : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    StoreServices services()
    {
        StoreServices s;
        s.track = [this](const QString& name, const QStringList& info) {
            events.push_back({ name, info });
        };
        s.alert = [this](const QString& message, const QString&) {
            alerts.append(message);
        };
        return s;
    }

    ObjectStore& openMain()
    {
        store.reset();
        store = std::make_unique<ObjectStore>(mainStoreDefinition(), mainStoreProfile(), dir.path(), services());
        return *store;
    }

    QString folder() const { return dir.path(); }

    QTemporaryDir dir;
    std::unique_ptr<ObjectStore> store;
    std::vector<RecordedEvent> events;
    QStringList alerts;
};

} // namespace corvane::storetest
