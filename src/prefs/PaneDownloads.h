#pragma once

#include "foundation/CancelToken.h"
#include "foundation/HttpClient.h"

#include <QCoro/QCoroTask>

namespace corvane {

/// A plain GET of something a preference pane shows (a list, a picture): the reply of any status,
/// its body capped at `maxBytes`, the whole exchange within 30 seconds, abandoned when `token` is
/// cancelled. `http` must outlive the task.
QCoro::Task<Result<HttpResponse>> fetchForPane(HttpClient* http, QUrl url, qint64 maxBytes, CancelToken token);

} // namespace corvane
