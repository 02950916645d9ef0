#pragma once

#include "testing/ScriptedServer.h"

#include <QFile>
#include <QSaveFile>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <initializer_list>

namespace corvane::test {

/// A request as a golden file holds it: method, path and query, the named headers with every
/// credential masked, and the body as JSON (or as text when it is not JSON).
inline nlohmann::ordered_json goldenFormOf(
    const RecordedRequest& request, std::initializer_list<const char*> headerNames)
{
    nlohmann::ordered_json form;
    form["method"] = request.method.toStdString();
    form["path"] = (request.query.isEmpty() ? request.path : request.path + u'?' + request.query).toStdString();
    nlohmann::ordered_json headers = nlohmann::ordered_json::object();
    for (const char* name : headerNames) {
        QByteArray value = request.header(name);
        if (QByteArray(name).toLower() == "authorization" && !value.isEmpty()) {
            value = value.startsWith("Bearer ") ? QByteArrayLiteral("Bearer <key>") : QByteArrayLiteral("<key>");
        }
        headers[QByteArray(name).toLower().toStdString()]
            = value.isEmpty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(value.toStdString());
    }
    form["headers"] = std::move(headers);
    nlohmann::ordered_json body
        = nlohmann::ordered_json::parse(request.body.constBegin(), request.body.constEnd(), nullptr, false);
    form["body"] = body.is_discarded() ? nlohmann::ordered_json(request.body.toStdString()) : body;
    return form;
}

/// Compares a request with tests/data/ai/cloud/<name>; CORVANE_UPDATE_GOLDEN=1 rewrites the file
/// instead (then read the difference before committing it).
inline void expectGoldenRequest(
    const RecordedRequest& request, const char* name, std::initializer_list<const char*> headerNames)
{
    const QString path = QStringLiteral(CORVANE_TEST_DATA_DIR "/ai/cloud/") + QString::fromUtf8(name);
    const nlohmann::ordered_json actual = goldenFormOf(request, headerNames);
    if (qEnvironmentVariableIntValue("CORVANE_UPDATE_GOLDEN") == 1) {
        QSaveFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray::fromStdString(actual.dump(2)) + '\n');
        ASSERT_TRUE(out.commit());
        return;
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "missing golden file " << name;
    const QByteArray expected = file.readAll();
    // Member order in a body carries no meaning (both sides are compared with their members sorted), but a
    // number's kind does: 1 and 1.0 are different requests to a strict service.
    EXPECT_EQ(nlohmann::json::parse(expected.constBegin(), expected.constEnd()).dump(2), nlohmann::json(actual).dump(2))
        << "golden " << name << " differs";
}

} // namespace corvane::test
