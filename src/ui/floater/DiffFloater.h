#pragma once

#include "text/WordDiff.h"

#include <QWidget>

#include <vector>

namespace corvane::ui {

/// The small round badge shown after an in-place rewrite: a waiting mark while the word
/// differences are computed, then their number. Hovering or clicking lists the differences.
class DiffFloater : public QWidget
{
    Q_OBJECT
public:
    /// `count` is -1 while the differences are being computed.
    DiffFloater(QString appName, int count, std::vector<WordChange> diffs, QString oldText, QWidget* parent = nullptr);

    const QString& appName() const { return m_appName; }
    int count() const { return m_count; }
    bool isWaiting() const { return m_count < 0; }
    const QString& oldText() const { return m_oldText; }

    /// What the badge shows: "…" while waiting, else the number (at most "99+").
    QString badgeText() const;
    /// The differences one per line ("+ word", "− word", "old → new") under a heading with
    /// their number; "Comparing…" while waiting.
    QString differencesText() const;
    /// Shows the list beside the badge, as hovering does.
    void showDifferences();

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_appName;
    int m_count;
    std::vector<WordChange> m_diffs;
    QString m_oldText;
};

} // namespace corvane::ui
