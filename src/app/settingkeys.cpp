#include "app/settingkeys.h"

#include "app/datafolder.h"
#include "app/settingsstore.h"

namespace almarin {

namespace {

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The stored default of the data folder names a Windows folder; elsewhere the data
// folder's default is the user's data folder, written the way the reader expects it
// (with its final separator where the reader's default has one).
QString platformDefault(const SettingKey& setting)
{
    const QString stored = text(setting.defaultValue);
#ifdef Q_OS_WIN
    return stored;
#else
    if (qstrcmp(setting.section, keys::DataFolder.section) != 0 ||
        qstrcmp(setting.key, keys::DataFolder.key) != 0)
        return stored;
    if (stored != text(keys::DataFolder.defaultValue) &&
        stored != text(keys::DataFolderInPathsDialog.defaultValue))
        return stored;
    QString folder = DefaultDataFolder();
    if (stored.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    return folder;
#endif
}

} // namespace

QString SettingKey::read() const
{
    return GetSetting(kAppName, text(section), text(key), platformDefault(*this));
}

QString SettingKey::readOr(const QString& other) const
{
    return GetSetting(kAppName, text(section), text(key), other);
}

bool SettingKey::write(const QString& value) const
{
    return SaveSetting(kAppName, text(section), text(key), value);
}

bool SettingKey::remove() const
{
    return DeleteSetting(kAppName, text(section), text(key));
}

} // namespace almarin
