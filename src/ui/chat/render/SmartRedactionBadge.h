#pragma once

#include "redaction/PIIRedactor.h"

#include <QAbstractButton>
#include <QFrame>
#include <QPointer>
#include <QSet>

namespace corvane::ui {

/// "Names", "Email"/"Emails" … of a kind of personal data.
QString piiSectionLabel(PIIEntityType type);
QString piiShortLabel(PIIEntityType type, qint64 count);

/// The kinds of a summary with their items, largest group first (equal groups keep the order in
/// which their kind first appears).
QList<QPair<PIIEntityType, QList<RedactedPIIItem>>> groupedEntities(const RedactionSummary& summary);

/// The popover's panel: what was replaced before the question left the machine, by kind.
class SmartRedactionPopover : public QFrame
{
    Q_OBJECT
public:
    explicit SmartRedactionPopover(RedactionSummary summary, QWidget* parent = nullptr);
    /// Shows or hides the rest of a kind's items.
    void toggle(PIIEntityType type);
    bool isExpanded(PIIEntityType type) const { return m_expanded.contains(type); }

private:
    void rebuild();

    RedactionSummary m_summary;
    QSet<PIIEntityType> m_expanded;
    QWidget* m_list = nullptr;
};

/// The capsule over a reply that counts the redacted items; a click opens the popover under it.
class SmartRedactionBadge : public QAbstractButton
{
    Q_OBJECT
public:
    explicit SmartRedactionBadge(RedactionSummary summary, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QString labelText() const;
    SmartRedactionPopover* popover() const { return m_popover; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showPopover();

    RedactionSummary m_summary;
    QPointer<SmartRedactionPopover> m_popover;
};

} // namespace corvane::ui
