#pragma once

#include <QAbstractButton>
#include <QWidget>

namespace corvane::ui {

/// Tells a user whose brains still need the old-version migration that the old version must open
/// them first, where they were made: it has no build for this system, so nothing here is offered
/// for download. The skip button lets the host open the chat and close the window.
class MordernErrorView : public QWidget
{
    Q_OBJECT
public:
    explicit MordernErrorView(bool tovaloEdition, QWidget* parent = nullptr);

    /// "2.83" for the Tovalo edition, "9.36" otherwise.
    static QString oldVersion(bool tovaloEdition);

    QAbstractButton* skipButton() const { return m_skip; }
    QString message() const;

Q_SIGNALS:
    void skipRequested();

private:
    QAbstractButton* m_skip;
    QString m_message;
};

/// A one-line warning pill: white text on translucent orange, centred in the width it is given.
class ErrorMessageView : public QWidget
{
    Q_OBJECT
public:
    explicit ErrorMessageView(const QString& message, QWidget* parent = nullptr);
};

} // namespace corvane::ui
