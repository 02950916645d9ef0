#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QWidget>

class QVBoxLayout;

namespace corvane {

class AlertService;
class SpeechModelCatalogue;
struct SpeechModelEntry;

/// The speech models of the Audio preferences: one row per model with its name, description and
/// progress bar, an action button whose label follows the model's state (Download, Cancel, Use,
/// Selected, "Unavailable on this processor" for a model the processor cannot run, "No download"
/// for one without a published file) and, for a model on disk, a delete button that asks first.
/// A download that fails says why in its row (and in a banner); one under way says so from the
/// press on, before its first bytes arrive. The rows follow the catalogue's changes.
class SpeechModelListView : public QWidget
{
    Q_OBJECT
public:
    SpeechModelListView(SpeechModelCatalogue& catalogue, AlertService& alerts, QWidget* parent = nullptr);

    /// The label the action button of a model shows now (for the window's own tests as well).
    static QString actionLabel(const SpeechModelEntry& entry, const QString& chosen, bool downloading = false);

private:
    void rebuild();
    void press(const QString& name);
    QCoro::Task<void> download(QString name);
    QCoro::Task<void> confirmDelete(QString name);

    SpeechModelCatalogue& m_catalogue;
    AlertService& m_alerts;
    QVBoxLayout* m_rows = nullptr;
    /// Why each model's last download failed, until it is pressed again.
    QHash<QString, QString> m_failures;
};

} // namespace corvane
