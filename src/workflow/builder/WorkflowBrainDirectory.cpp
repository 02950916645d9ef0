/*
 * Matches file paths against typed text after folding both sides alike, so "resume" finds
 * "Résumé".
 */
#include "workflow/builder/WorkflowBrainDirectory.h"

namespace corvane {

QString foldForMatching(const QString& text)
{
    // Decomposition splits "é" into "e" and a combining mark, which the loop can then skip.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (QChar c : decomposed) {
        const QChar::Category category = c.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
            || category == QChar::Mark_Enclosing) {
            continue;
        }
        folded.append(c);
    }
    return folded.toCaseFolded();
}

QStringList matchingPaths(const QStringList& paths, const QString& text, int limit)
{
    const QString needle = foldForMatching(text);
    QStringList found;
    for (const QString& path : paths) {
        if (found.size() >= limit) {
            break;
        }
        // Text that folds to nothing is held by every path, so it yields the first paths up to the
        // limit.
        if (foldForMatching(path).contains(needle)) {
            found.append(path);
        }
    }
    return found;
}

} // namespace corvane
