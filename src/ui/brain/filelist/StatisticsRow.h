#pragma once

#include "brain/filelist/BrainFileListRules.h"
#include "ui/theme/CorvaneTheme.h"

#include <QDateTime>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QUuid>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QLabel;

namespace corvane {
class AlertService;
}

namespace corvane::ui {

class CorvaneText;

/// One figure with its caption.
class StatisticItem : public QWidget
{
    Q_OBJECT
public:
    StatisticItem(const QString& label, qint64 count, AdaptiveColor color, QWidget* parent = nullptr);
    QString label() const;
    QString countText() const;

private:
    CorvaneText* m_count = nullptr;
    CorvaneText* m_label = nullptr;
};

/// "Auto-sync on", with the time since the last sync when there was one.
class AutoSyncStatusView : public QWidget
{
    Q_OBJECT
public:
    explicit AutoSyncStatusView(std::optional<QDateTime> lastSynced, QWidget* parent = nullptr);
    QString text() const;

private:
    QStringList m_texts;
};

/// The counts of one source: Total, Indexed, and Unindexed and Unsupported when there are any.
class StatisticsRow : public QWidget
{
    Q_OBJECT
public:
    StatisticsRow(filelist::SourceStatistics statistics, std::optional<bool> isAutoSyncEnabled,
        std::optional<QDateTime> lastSynced, QWidget* parent = nullptr);
    QList<StatisticItem*> items() const;
    AutoSyncStatusView* autoSync() const { return m_autoSync; }
    int separatorCount() const { return m_separators; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AutoSyncStatusView* m_autoSync = nullptr;
    int m_separators = 0;
};

/// "Showing 50 of 120 files".
class FileCountFooter : public QWidget
{
    Q_OBJECT
public:
    explicit FileCountFooter(QWidget* parent = nullptr);
    void setCounts(int displayedCount, int totalCount);
    QString text() const;

private:
    CorvaneText* m_text = nullptr;
};

/// The outlined button that disconnects the source, or the ticked files, after the user confirms.
class DisconnectSourceButton : public QPushButton
{
    Q_OBJECT
public:
    DisconnectSourceButton(indexing::BrainFileType kind, AlertService* alerts, QWidget* parent = nullptr);
    void setSelectedFileIDs(QSet<QUuid> ids);
    std::function<void()> onDisconnect;
    std::function<void(QSet<QUuid>)> onDisconnectSelected;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<void> confirm(QSet<QUuid> ids);
    indexing::BrainFileType m_kind;
    QPointer<AlertService> m_alerts;
    QSet<QUuid> m_selected;
};

} // namespace corvane::ui
