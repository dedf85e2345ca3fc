#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace almarin {

inline const QString kAppName = QStringLiteral("Almarin");

// The per-user settings store: application, section and key address a text value.
// Keys match without regard to letter case. Every write reaches the disk before the
// call returns. Backed by QSettings in its native format (the registry on Windows,
// an INI file readable by the user alone elsewhere); a file is changed through a checked
// copy, so that no failure ever empties or cuts it.
QString GetSetting(const QString& app, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
// False when the value could not be written (the store is then unchanged, byte for byte).
bool SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value);
// False when the key is there and could not be removed (the store is then unchanged).
bool DeleteSetting(const QString& app, const QString& section, const QString& key);
// The names of the values stored directly in a section, as they are spelled in the store.
QStringList SettingNames(const QString& app, const QString& section);

// Tests and tools point the store at a file of their own; an empty path returns to the
// user's store.
void useSettingsFile(const QString& iniPath);

// A change about to be made to the store: a save (with its value) or the delete of a key
// that is present.
struct SettingChange
{
    bool deleted = false;
    QString section;
    QString key;
    QString value;
};
// Tests watch the store's changes in their order; a save that the watcher refuses fails
// and leaves the store unchanged. Returns the watcher it replaces (none by default).
using SettingsWatcher = std::function<bool(const SettingChange&)>;
SettingsWatcher watchSettings(SettingsWatcher watcher);

// Conversions of stored texts, as the readers need them. No value when the text does
// not convert; the caller decides what that means.
std::optional<bool> settingToBool(const QString& text);  // "True"/"False", any number
std::optional<int> settingToInt(const QString& text);    // whole number in the user's locale
std::optional<double> settingToDouble(const QString& text);
std::optional<qint32> settingToColourValue(const QString& text); // signed 32-bit decimal
QString boolToSetting(bool value);          // "True"/"False"
QString checkToSetting(bool checked);       // "1"/"0"
QString numberToSetting(double value);      // the locale's decimal separator, no fraction when whole
QString colourValueToSetting(qint32 value); // signed decimal

} // namespace almarin
