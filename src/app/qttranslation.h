#pragma once

namespace almarin {

// Qt's own dialogs (colour, font, file choice, standard buttons) speak Czech: Qt's Czech
// translation is installed into the application. False when it is not installed on this
// machine; the dialogs then stay in English.
bool InstallQtCzechTranslation();

} // namespace almarin
