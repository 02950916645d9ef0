#pragma once

#include "ai/offline/OfflineModelCatalogue.h"

#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace corvane {
class AlertService;
class OfflineRuntime;
} // namespace corvane

namespace corvane::ui {

class CorvaneText;

/// What the on-device model views act through: the program's on-device runtime (catalogue, model
/// states, downloads, memory), the alerts that confirm a deletion, and whether this computer can
/// run a model at all.
struct OfflineModelServices
{
    OfflineRuntime& runtime;
    AlertService& alerts;
    /// The on-device engine is installed and this computer meets its needs. Without it every card
    /// says so and offers nothing to press.
    bool runnable = false;
};

/// One catalogue model: name, description, its specifications (collapsed), the live state with
/// its action (Download, Cancel, Start, Stop), the download's progress, and delete once its files
/// are here. It renders from the runtime's state of the model, read afresh on every change.
class OfflineModelCardView : public QWidget
{
    Q_OBJECT
public:
    OfflineModelCardView(OfflineModelServices services, OfflineModel model, QWidget* parent = nullptr);

    const OfflineModel& model() const { return m_model; }
    QPushButton* actionButton() const { return m_action; }
    /// Shown only while the model's files are here.
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* specificationsToggle() const { return m_specsToggle; }
    /// The titles of the specification items, in order; empty while collapsed.
    QStringList specificationTitles() const;
    /// The status line ("Not downloaded", "Running now", …); empty while downloading.
    QString statusText() const;
    /// The download's percentage ("42%") or "Preparing download..."; empty when not downloading.
    QString progressText() const;
    /// "ETA: …" while a download reports progress.
    QString etaText() const;
    /// Why the last Download or Start did not happen; empty when nothing was refused.
    QString refusal() const;
    /// The loaded model's card is outlined.
    bool isOutlined() const { return m_outlined; }

    /// A size in decimal megabytes or gigabytes ("228 MB", "1.07 GB").
    static QString sizeText(qint64 bytes);

private:
    void refresh();
    void scheduleRefresh();
    void act();
    void toggleSpecifications();
    static QCoro::Task<void> start(QPointer<OfflineModelCardView> self, OfflineModel model);
    static QCoro::Task<void> confirmDelete(QPointer<OfflineModelCardView> self, OfflineModel model);

    OfflineModelServices m_services;
    OfflineModel m_model;
    QPushButton* m_action = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_specsToggle = nullptr;
    QWidget* m_specs = nullptr;
    QWidget* m_progress = nullptr;
    CorvaneText* m_percent = nullptr;
    QProgressBar* m_bar = nullptr;
    CorvaneText* m_speed = nullptr;
    CorvaneText* m_eta = nullptr;
    CorvaneText* m_status = nullptr;
    CorvaneText* m_refusal = nullptr;
    QString m_refusalText;
    bool m_outlined = false;
    bool m_refreshPending = false;
};

/// The on-device models of one kind at a time (chat or indexing, each tab with the catalogue's
/// count), one card per model, and the memory the loaded models take against this computer's
/// budget. A new list starts on the chat models and re-reads every model's state once.
class OfflineModelListView : public QWidget
{
    Q_OBJECT
public:
    OfflineModelListView(OfflineModelServices services, QWidget* parent = nullptr);

    OfflineModelType selectedTab() const { return m_selected; }
    QPushButton* tab(OfflineModelType type) const;
    QList<OfflineModelCardView*> cards() const;
    OfflineModelCardView* card(const QString& modelId) const;
    QString memoryUsedText() const;
    QString availableText() const;
    QString totalText() const;
    /// The bar's fill: used over budget, 0 to 1; 0 without a budget.
    double usage() const;
    static double usageFraction(int usedMB, int budgetMB);

private:
    void showTab(OfflineModelType type);
    void refreshFooter();

    OfflineModelServices m_services;
    OfflineModelType m_selected = OfflineModelType::chat;
    QPushButton* m_chatTab = nullptr;
    QPushButton* m_embeddingTab = nullptr;
    QPushButton* m_rankingTab = nullptr;
    QVBoxLayout* m_cards = nullptr;
    CorvaneText* m_used = nullptr;
    QProgressBar* m_usageBar = nullptr;
    CorvaneText* m_available = nullptr;
    CorvaneText* m_total = nullptr;
};

} // namespace corvane::ui
