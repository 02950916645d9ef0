#pragma once

#include "foundation/Result.h"
#include "templates/TemplatePrompts.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

namespace corvane {
class KeyValueStore;
}

namespace corvane::templates {

/// What the template windows need of the program. The program's is over the AI engine, the
/// per-feature model choice, the writing host and the clipboard; tests script it.
class TemplateServices
{
public:
    virtual ~TemplateServices();
    /// The reply of the model chosen for the request's feature; what leaves the machine is redacted
    /// on the way. A failure carries a readable message.
    virtual QCoro::Task<Result<QString>> complete(TemplateRequest request) = 0;
    /// Writes the deck a presentation reply describes under a name of its own; the file written.
    virtual Result<QString> writeDeck(const QString& reply, const QString& title) = 0;
    virtual void copyText(const QString& text) = 0;
    /// Pastes `text` into the application the user came from.
    virtual void insertIntoSource(const QString& text) = 0;
    /// Where the templates' language is kept.
    virtual KeyValueStore& settings() = 0;
};

/// One template window's request state: each Submit starts a run with its own id; only the latest
/// run's reply reaches the window (an older one that arrives later is dropped), and a failure
/// shows as the window's error, never as its content. GUI thread.
class TemplateModel : public QObject
{
    Q_OBJECT
public:
    ~TemplateModel() override;

    /// A run is on its way.
    bool isBusy() const { return m_busy; }
    /// What went wrong with the latest Submit; empty when nothing did.
    QString error() const { return m_error; }
    /// The id of the latest run; 0 before the first.
    quint64 runId() const { return m_runId; }

Q_SIGNALS:
    /// Any field, output, the busy state or the error changed.
    void changed();

protected:
    TemplateModel(TemplateServices& services, QObject* parent);
    /// Starts a run of `request`; `land` gets its reply if it is still the latest run then.
    void start(TemplateRequest request, std::function<void(const QString& reply)> land);
    /// Refuses a Submit with `message`; a running request keeps running.
    void refuse(const QString& message);
    void announce() { Q_EMIT changed(); }
    KeyValueStore& settings() { return m_services.settings(); }

    TemplateServices& m_services;

private:
    static QCoro::Task<void> run(
        QPointer<TemplateModel> self, quint64 id, TemplateRequest request, std::function<void(const QString&)> land);

    bool m_busy = false;
    QString m_error;
    quint64 m_runId = 0;
};

} // namespace corvane::templates
