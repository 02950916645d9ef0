#pragma once

#include "ai/factory/ModelLists.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace corvane {

class BrainViewModel;
class SharedProviders;
class VisibleModelStore;

// What more than one part of the composition builds with.
namespace composition_steps {

/// An awaitable that has nothing to wait for, for a service that is gone.
QCoro::Task<void> nothingToDo();

/// What every model picker of the program lists.
std::function<ModelListSources()> pickerModelSources(
    std::shared_ptr<SharedProviders> shared, const std::shared_ptr<VisibleModelStore>& models);

/// A note written for a brain joins it as a note and is indexed; true once its run has started.
QCoro::Task<bool> indexNotesInto(QPointer<BrainViewModel> brains, QUuid brain, QStringList paths);

} // namespace composition_steps

} // namespace corvane
