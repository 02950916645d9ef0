#pragma once

#include "foundation/Observable.h"
#include "prefs/BrainStorageMove.h"
#include "prefs/PreferencesServices.h"

#include <QCoro/QCoroTask>

#include <QString>

namespace corvane {

/// Where brain data is kept, as the preferences switch it: the cloud folder shared between the
/// user's devices or the program's own folder on this computer. A switch with brains to carry goes
/// through the move sheet; the setting "brainStorage" changes only when every entry moved. Its
/// state is published through the preferences model that owns it.
class BrainStorageSwitch
{
public:
    /// `owner` publishes the state; `services` outlives the switch.
    BrainStorageSwitch(ObservableObject& owner, PreferencesServices& services);

    /// The switch as the user set it: brains kept in the cloud folder.
    Published<bool> canSaveInIcloud;
    /// The sheet that asks before brains move.
    Published<bool> showMigrationView;

    QString getCurrentStoredPath() const;
    bool canSaveBrainInIcloud() const;
    bool canShowIcloudWarning() const;
    void tiggerSaveIcloudAction();
    /// Moves the brain folders (true: local to cloud). Single-flight and under the indexing
    /// exclusion; "brainStorage" is written only when every entry moved. Ends when the move does.
    QCoro::Task<BrainStorageMoveReport> moveFolders(bool toCloud);
    void promptRestartForSyncChange();

private:
    ObservableObject& m_owner;
    PreferencesServices& m_services;
};

} // namespace corvane
