#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class QVBoxLayout;

namespace corvane {
class AlertService;
class BrainViewModel;
class IndexingHub;
struct BrainItemNew;
} // namespace corvane

namespace corvane::ui {

class AddNewButtonLumeno;
class LeftListTextView;

/// A pane of every brain by name under "Create New Brain": a click selects a brain (the controller
/// loads its files), the selected row's trash removes it after asking, except while an indexing
/// run holds that very brain. Creating asks the owner for the brain settings sheet; nothing is
/// stored for the new brain until that sheet saves it.
class LeftSideBrainView : public QWidget
{
    Q_OBJECT
public:
    static const QString removeQuestion;

    LeftSideBrainView(BrainViewModel& brains, std::shared_ptr<IndexingHub> hub, AlertService& alerts,
        std::function<void()> showBrainSettings, QWidget* parent = nullptr);

    AddNewButtonLumeno* createButton() const { return m_create; }
    /// The rows, in the controller's order.
    QList<LeftListTextView*> rows() const { return m_rows; }
    /// Brings the rows in line with the controller now.
    void rebuild();

private:
    bool isBeingIndexed(const BrainItemNew& brain) const;
    void scheduleRebuild();

    BrainViewModel& m_brains;
    std::shared_ptr<IndexingHub> m_hub;
    AlertService& m_alerts;
    std::function<void()> m_showBrainSettings;
    AddNewButtonLumeno* m_create = nullptr;
    QVBoxLayout* m_list = nullptr;
    QList<LeftListTextView*> m_rows;
    bool m_rebuildScheduled = false;
};

} // namespace corvane::ui
