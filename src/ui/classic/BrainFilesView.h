#pragma once

#include <QStringList>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace corvane::ui {

/// The brain editor's "Loaded Data" section: the paths and web addresses a brain holds, narrowed by
/// a filter field, under a header that collapses it. It only shows them.
class BrainFilesView : public QWidget
{
    Q_OBJECT
public:
    explicit BrainFilesView(QWidget* parent = nullptr);

    /// Whether `file` passes `filter`: an empty filter passes everything, else the filter is a plain
    /// substring of the file ignoring letter case (nothing is trimmed).
    static bool passes(const QString& file, const QString& filter);

    void setFiles(QStringList files);
    const QStringList& files() const { return m_files; }
    /// The rows shown now, in the files' order.
    QStringList shownRows() const;
    bool isCollapsed() const { return m_collapsed; }
    void setCollapsed(bool collapsed);

    QPushButton* toggleButton() const { return m_toggle; }
    QLineEdit* filterField() const { return m_filter; }
    QListWidget* list() const { return m_list; }

private:
    void refresh();

    QStringList m_files;
    bool m_collapsed = false;
    QPushButton* m_toggle;
    QLineEdit* m_filter;
    QListWidget* m_list;
};

} // namespace corvane::ui
