#pragma once

#include "testing/ScriptedServer.h"

namespace corvane::test {

/// A page as a web server sends it.
inline ScriptedResponse htmlResponse(
    QByteArray body, int status = 200, QByteArray contentType = "text/html; charset=utf-8")
{
    ScriptedResponse response;
    response.status = status;
    response.headers = { { "Content-Type", std::move(contentType) } };
    response.body = std::move(body);
    return response;
}

} // namespace corvane::test
