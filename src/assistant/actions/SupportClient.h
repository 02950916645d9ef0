#pragma once

#include "foundation/Result.h"

#include <QString>

#include <QCoro/QCoroTask>

namespace corvane {

/// The ticket request, as the support service takes it.
struct SupportTicket
{
    QString email;
    QString subject;
    QString body;
    QString sessionId;
    QString userId;
    QString currentPane;
    QString appVersion;
    QString osVersion;
};

/// Sends support tickets; the program's goes through the one client of the support service.
class SupportClient
{
public:
    virtual ~SupportClient();
    virtual QCoro::Task<Result<void>> createTicket(SupportTicket ticket) = 0;
};

} // namespace corvane
