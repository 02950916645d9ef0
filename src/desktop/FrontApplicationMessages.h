#pragma once

#include "platform/Accessibility.h"

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace corvane {

class ScriptRunner;

/// The 21 browsers the readers support; Safari first, the Chromium family after it.
const QStringList& validBrowsers();

/// The script that reads the open thread of `appId` (a Gmail or Outlook web page in a supported
/// browser, or Mail): "" for a supported browser with another web type, nothing for an
/// application without one.
std::optional<QString> getMessage(const QString& appId, const QString& type);

/// The open e-mail thread of the front application, condensed (see `processString`); "" when the
/// application has no script. Blocks while the script runs.
QString getAppMessages(const QString& appId, const QString& type, ScriptRunner& runner);

/// A raw thread ("Subject…<SUBJECT>" then messages each ending "<BREAK>") condensed to its
/// subject and its three latest messages in date order, cut to 50, 75 and 150 words (the latest
/// the longest), numbered 1 to 3.
QString processString(const QString& raw);

/// The date a message carries as "Date: {{yyyy-MM-ddTHH:mm:ss}}", read as UTC; nothing without.
std::optional<QDateTime> extractDate(const QString& message);
/// Dated messages first, oldest first; undated ones keep their order.
void sortArrayByDate(QStringList& messages);

/// The text of the front browser tab's page, else the collected accessibility text of `element`,
/// else "". Blocks while the script runs.
QString getWebPageBody(const QString& appId, const AccessibleElement* element, ScriptRunner& runner);
/// `getWebPageBody` with no element, on a worker thread: the script blocks while it runs.
QCoro::Task<QString> readWebPageBody(QString appId, std::shared_ptr<ScriptRunner> runner);

} // namespace corvane
