#pragma once

namespace corvane {

class KeyValueStore;
class LoginItem;

/// Makes the autostart entry match the setting "lanuchAtLogin"; an absent setting means off, and
/// nothing is written for it. Asks the system only when the entry differs from the wish; a failure
/// is logged and recorded by its kind, never shown, and the setting stays as the user chose it.
void updateLanuchAtLogin(KeyValueStore& defaults, LoginItem& loginItem);

} // namespace corvane
