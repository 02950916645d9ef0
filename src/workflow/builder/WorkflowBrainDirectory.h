#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

namespace corvane {

/// A brain the agent editor offers: known by its id, shown by its name.
struct WorkflowBrainChoice
{
    QUuid id;
    QString name;
    bool operator==(const WorkflowBrainChoice&) const = default;
};

/// The brains and brain files the agent editor picks from. GUI thread; both answer at once and
/// give an empty list when the brains cannot be read.
class WorkflowBrainDirectory
{
public:
    static constexpr int maxFileMatches = 10;

    virtual ~WorkflowBrainDirectory() = default;
    /// Every brain, in store order.
    virtual QList<WorkflowBrainChoice> brains() = 0;
    /// Up to `maxFileMatches` paths of files (not folders) of the brain whose path holds `text`,
    /// ignoring case and accents; the text is matched literally ("%" is a percent sign).
    virtual QStringList searchFiles(const QUuid& brainId, const QString& text) = 0;
};

/// `text` folded for matching: case-folded, accents removed.
QString foldForMatching(const QString& text);

/// The paths among `paths` that hold `text` (folded), at most `limit`, in the order given.
QStringList matchingPaths(const QStringList& paths, const QString& text, int limit);

} // namespace corvane
