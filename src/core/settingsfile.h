#pragma once

#include <QString>
#include <functional>

class QSettings;

namespace almarin {

// Changes an INI settings file so that, whatever fails and whenever the process dies,
// the file is either as it was or complete with the change. Qt writes the changed
// settings into a copy beside the file; the copy is read back and compared, key by key,
// with what it must hold, flushed, and only then renamed over the file, and the folder
// is flushed. Writers of this program take turns under a lock that a dead process
// cannot leave held. False when anything failed: the file is then byte-identical and the
// copy is gone. The wait for another writer is platform::lockWaitLimitMs().
bool changeSettingsFile(const QString& path, const std::function<void(QSettings&)>& change);

} // namespace almarin
