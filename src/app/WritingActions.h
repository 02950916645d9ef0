#pragma once

#include "ai/engine/WritingPrompts.h"

#include "vocabulary/ModelPreference.h"

#include <QList>
#include <QString>

#include <optional>

namespace corvane {

/// One thing the assistant can do to selected text: the request is `prompt`, the trimmed
/// selection, then `out`.
struct Algo
{
    QString title;
    QString prompt;
    QString tip;
    /// A one-character keyboard hint of top-level rows; nothing reads it.
    QString keyb;
    double temperature = 0.2;
    /// The top-level row this one is listed under; empty for a top-level row.
    QString parent;
    /// The answer goes after the selection (one space between) instead of replacing it.
    bool retainOriginal = false;
    QString engine = QStringLiteral("gpt-3.5-turbo-instruct");
    QString out;
    bool openWindow = false;
    bool isReply = false;
    int maxTokens = 2500;
    std::optional<QString> brainName;
    std::optional<QString> model;
    std::optional<ModelPreference> modelPreference;
    std::optional<double> snippetTemp;
    std::optional<int> snippetToken;

    /// What callers that know only a title pass: the entry looks the real row up by that title.
    static Algo blank() { return {}; }
};

/// The row as the writing-command engine takes it.
WritingAction writingAction(const Algo& algo);

/// The built-in writing actions, in menu order; built once, never changed.
const QList<Algo>& menus();
/// The first row titled exactly `title`; the "Rewrite" row when none is.
const Algo& findAlgo(const QString& title);
/// The rows listed under `title`, in table order; the empty title gives the top-level rows.
QList<Algo> findChildrens(const QString& title);
/// Keeps the lines of 21 characters or more, joined by "."; short lines are headings and list
/// markers that the repurpose window does not want.

} // namespace corvane
