#pragma once

namespace corvane {

class KeyValueStore;
class LoginItem;

/// Makes the autostart entry match the setting "lanuchAtLogin"; an absent setting means on,
/// except in the Tovalo edition, where nothing is stored or registered. Asks the system only
/// when the entry differs from the wish; a failure is logged and recorded, never shown, and the
/// setting stays as the user chose it.
void updateLanuchAtLogin(KeyValueStore& defaults, LoginItem& loginItem, bool tovaloEdition);

} // namespace corvane
