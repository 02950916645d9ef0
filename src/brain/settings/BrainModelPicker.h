#pragma once

#include "ai/factory/ModelLists.h"
#include "foundation/Observable.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <functional>

namespace corvane {

class AlertService;
class BrainViewModel;
class ObjectStore;

/// What the brain model picker is built over.
struct BrainModelPickerServices
{
    QPointer<BrainViewModel> brains;
    /// The store the brain's file rows are read from.
    QPointer<ObjectStore> store;
    /// Asks the Ada and re-index questions.
    QPointer<AlertService> alerts;
    /// The model lists, read afresh each time the picker opens.
    std::function<ModelListSources()> modelLists;
};

/// The brain model picker's state: the embedding models it offers (each provider's, in the fixed
/// order of provider names), the last row the pointer crossed, the host's label and flag, and the
/// choice. A choice is for the brain selected when it was made; it needs one. The retired Ada model
/// is confirmed first; a brain that already holds vectors is re-indexed with the new model (after
/// asking), never left with vectors of another model. GUI thread only.
class BrainModelPicker : public ObservableObject
{
    Q_OBJECT
public:
    static const QString adaModel;
    static const QString adaNotice;
    static const QString reindexQuestion;

    explicit BrainModelPicker(BrainModelPickerServices services, QObject* parent = nullptr);

    /// The host's label of the brain's model: "model (provider)".
    Published<QString> label { this };
    /// The host's flag that shows the panel; a choice closes it.
    Published<bool> showDropDown { this, false };
    Published<QString> hoveredText { this };
    Published<QString> hoveredProvider { this };

    /// Provider name -> embedding model ids, providers in name order.
    ModelsByProvider choices() const;
    /// A brain is selected, so a choice has somewhere to go.
    bool canChoose() const;
    /// The pointer crossed a row.
    void hover(const QString& model, const QString& provider);
    /// Sets the selected brain's model. Nothing without a brain; nothing when a question is
    /// declined. Returns whether the brain took (or is re-indexing with) the model.
    QCoro::Task<bool> choose(QString model, QString provider);

private:
    bool brainHoldsFiles(const QUuid& objectId) const;

    BrainModelPickerServices m_services;
};

} // namespace corvane
