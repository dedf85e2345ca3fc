#include "core/settingsstore.h"

#include "core/settingsfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSettings>
#include <QStringList>
#include <cfenv>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace almarin {

namespace {

QString& overridePath()
{
    static QString path;
    return path;
}

// The file that a test named for the store of one application; empty for the user's store.
QString overrideFileFor(const QString& app)
{
    const QString& file = overridePath();
    if (file.isEmpty())
        return QString();
    // A file of our own holds the store of this program; another application name gets a
    // file of its own beside it, so that the three names still address one value.
    return (app.isEmpty() || app == kAppName) ? file : file + QLatin1Char('.') + app;
}

// The store of one application: the user's native store, or the file that a test named.
std::unique_ptr<QSettings> openStore(const QString& app)
{
    const QString path = overrideFileFor(app);
    if (path.isEmpty())
        return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, kAppName, app);
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

// The INI files: a test's file everywhere, and the user's store outside Windows (on
// Windows the native store is the registry).
bool isFileStore(const QSettings& store)
{
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    return store.format() == QSettings::IniFormat;
#else
    return store.format() == QSettings::IniFormat || store.format() == QSettings::NativeFormat;
#endif
}

// Splits a key into the names of its levels; the store treats "/" and "\" as level
// separators ("Velka/mala" is the value "mala" inside the group "Velka").
QStringList keyLevels(const QString& key)
{
    QString normal = key;
    normal.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return normal.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// The stored spelling of a key, matched without regard to letter case; an exact match
// wins over one that differs in case only. Empty when the key is absent.
QString storedKeyPath(QSettings& store, const QString& section, const QString& key)
{
    const QStringList levels = keyLevels(key);
    if (levels.isEmpty() || section.isEmpty())
        return QString();
    store.beginGroup(section);
    QStringList found;
    for (qsizetype i = 0; i < levels.size(); ++i) {
        const bool last = i + 1 == levels.size();
        const QStringList names = last ? store.childKeys() : store.childGroups();
        QString match;
        if (names.contains(levels[i]))
            match = levels[i];
        else {
            for (const QString& name : names) {
                if (name.compare(levels[i], Qt::CaseInsensitive) == 0) {
                    match = name;
                    break;
                }
            }
        }
        if (match.isEmpty())
            break;
        found.append(match);
        if (!last)
            store.beginGroup(match);
    }
    // Leave every group entered above, the section included.
    for (qsizetype i = 0; i < found.size() && i + 1 < levels.size(); ++i)
        store.endGroup();
    store.endGroup();
    if (found.size() != levels.size())
        return QString();
    return section + QLatin1Char('/') + found.join(QLatin1Char('/'));
}

// What the file system tells of a store file without reading it. Any write by any
// process changes one of these: the store's writers replace the file by a new one (a new
// inode) and every write sets the change time.
struct FileStamp
{
    bool exists = false;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    quint64 inode = 0;
    quint64 device = 0;

    bool operator==(const FileStamp& other) const
    {
        return exists == other.exists && size == other.size && modifiedNs == other.modifiedNs &&
               changedNs == other.changedNs && inode == other.inode && device == other.device;
    }
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

FileStamp stampOf(const QString& path)
{
    FileStamp stamp;
#ifdef Q_OS_WIN
    const QFileInfo info(path);
    if (!info.exists())
        return stamp;
    stamp.exists = true;
    stamp.size = info.size();
    stamp.modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
    stamp.changedNs = info.metadataChangeTime().toMSecsSinceEpoch() * 1000000;
#else
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = qint64(info.st_size);
#if defined(Q_OS_DARWIN)
    stamp.modifiedNs = qint64(info.st_mtimespec.tv_sec) * 1000000000 + info.st_mtimespec.tv_nsec;
    stamp.changedNs = qint64(info.st_ctimespec.tv_sec) * 1000000000 + info.st_ctimespec.tv_nsec;
#else
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.changedNs = qint64(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
#endif
    stamp.inode = quint64(info.st_ino);
    stamp.device = quint64(info.st_dev);
#endif
    return stamp;
}

// The file store of one application, kept open between reads while its file stays as it
// was: the timers read several values a second, and parsing the file for each of them
// would be most of the program's work while it idles. The values read are kept too.
struct OpenStore
{
    QString fileName;                              // empty: not a file (the registry)
    std::unique_ptr<QSettings> settings;           // null: to be opened at the next read
    FileStamp stamp;                               // the file as it was when opened
    QHash<QString, std::optional<QString>> values; // section and key as asked → stored text
};

std::map<QString, OpenStore>& openStores()
{
    static std::map<QString, OpenStore> stores;
    return stores;
}

// After a write of this process: every store is opened afresh at its next read.
void reopenStores()
{
    for (auto& [app, store] : openStores()) {
        store.settings.reset();
        store.values.clear();
    }
}

QString storeFileName(const QString& app)
{
    const QString path = overrideFileFor(app);
    if (!path.isEmpty())
        return path;
    const auto native = openStore(app);
    return isFileStore(*native) ? native->fileName() : QString();
}

// The open store of an application, read again when its file changed. Null when the
// store is not a file: the registry answers every read afresh and cheaply.
OpenStore* currentStore(const QString& app)
{
    auto found = openStores().find(app);
    if (found == openStores().end())
        found = openStores().emplace(app, OpenStore{storeFileName(app), nullptr, {}, {}}).first;
    OpenStore& store = found->second;
    if (store.fileName.isEmpty())
        return nullptr;
    // The stamp is taken before the file is read: a change made while it is being read
    // shows as a changed stamp at the next read.
    const FileStamp stamp = stampOf(store.fileName);
    if (!store.settings || stamp != store.stamp) {
        store.settings.reset(); // first, so that the file is read again
        store.values.clear();
        store.settings = openStore(app);
        store.stamp = stamp;
    }
    return &store;
}

QString valueText(const QVariant& value)
{
    // A list is what the INI reader makes of an unquoted text with commas in it.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

// Before the first write of a store file: its folder, open to the user alone.
bool prepareStoreFolder(const QString& path)
{
    QDir folder = QFileInfo(path).absoluteDir();
    if (folder.exists())
        return true;
    if (!folder.mkpath(QStringLiteral(".")))
        return false;
    return QFile::setPermissions(folder.absolutePath(), QFile::ReadOwner | QFile::WriteOwner |
                                                            QFile::ExeOwner | QFile::ReadUser |
                                                            QFile::WriteUser | QFile::ExeUser);
}

// The registry (Windows): a value is in the store once sync() reports no error.
bool commitRegistry(QSettings& store)
{
    store.sync();
    return store.status() == QSettings::NoError;
}

// A change of the store: in a file through the safe writer, in the registry directly.
bool changeStore(const QString& app, const std::function<void(QSettings&)>& change)
{
    reopenStores();
    const QString file = storeFileName(app);
    if (file.isEmpty()) {
        const auto store = openStore(app);
        if (!store->isWritable())
            return false;
        change(*store);
        return commitRegistry(*store);
    }
    const bool written = prepareStoreFolder(file) && changeSettingsFile(file, change);
    reopenStores();
    return written;
}

bool isUsableName(const QString& section, const QString& key)
{
    return !section.isEmpty() && !keyLevels(key).isEmpty();
}

// A number in the user's locale, or in the plain C form ("1.5", "-2").
std::optional<double> parseNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    double value = QLocale().toDouble(trimmed, &ok);
    if (!ok) {
        QLocale plain = QLocale::c();
        plain.setNumberOptions(QLocale::RejectGroupSeparator);
        value = plain.toDouble(trimmed, &ok);
    }
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

namespace {

SettingsWatcher& settingsWatcher()
{
    static SettingsWatcher watcher;
    return watcher;
}

bool watcherAllows(const SettingChange& change)
{
    const SettingsWatcher& watcher = settingsWatcher();
    return !watcher || watcher(change);
}

} // namespace

SettingsWatcher watchSettings(SettingsWatcher watcher)
{
    return std::exchange(settingsWatcher(), std::move(watcher));
}

void useSettingsFile(const QString& iniPath)
{
    overridePath() = iniPath;
    openStores().clear();
}

QString GetSetting(const QString& app, const QString& section, const QString& key,
                   const QString& defaultValue)
{
    OpenStore* open = currentStore(app);
    if (open) {
        // Only usable names are ever kept, so a known one needs no further look.
        const auto known = open->values.constFind(section + QChar(0) + key);
        if (known != open->values.constEnd())
            return known->value_or(defaultValue);
    }
    if (!isUsableName(section, key))
        return defaultValue;
    if (!open) {
        const auto store = openStore(app);
        const QString path = storedKeyPath(*store, section, key);
        if (path.isEmpty())
            return defaultValue;
        return valueText(store->value(path));
    }
    const QString path = storedKeyPath(*open->settings, section, key);
    std::optional<QString> value;
    if (!path.isEmpty())
        value = valueText(open->settings->value(path));
    open->values.insert(section + QChar(0) + key, value);
    return value.value_or(defaultValue);
}

bool SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value)
{
    if (!isUsableName(section, key))
        return false;
    if (!watcherAllows({false, section, key, value}))
        return false;
    return changeStore(app, [&](QSettings& store) {
        // A key stored under another letter case keeps its stored spelling: the value is
        // replaced, no second key appears.
        QString path = storedKeyPath(store, section, key);
        if (path.isEmpty())
            path = section + QLatin1Char('/') + keyLevels(key).join(QLatin1Char('/'));
        store.setValue(path, value);
    });
}

bool DeleteSetting(const QString& app, const QString& section, const QString& key)
{
    if (!isUsableName(section, key))
        return true;
    // Nothing is written for a key that is not there.
    const QString absent(QChar(0x1));
    if (GetSetting(app, section, key, absent) == absent)
        return true;
    watcherAllows({true, section, key, QString()});
    return changeStore(app, [&](QSettings& store) {
        const QString path = storedKeyPath(store, section, key);
        if (!path.isEmpty())
            store.remove(path);
    });
}

QStringList SettingNames(const QString& app, const QString& section)
{
    if (section.isEmpty())
        return {};
    OpenStore* open = currentStore(app);
    const auto native = open ? nullptr : openStore(app);
    QSettings& store = open ? *open->settings : *native;
    store.beginGroup(section);
    const QStringList names = store.childKeys();
    store.endGroup();
    return names;
}

std::optional<bool> settingToBool(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    const std::optional<double> number = parseNumber(trimmed);
    if (!number)
        return std::nullopt;
    return *number != 0.0;
}

std::optional<int> settingToInt(const QString& text)
{
    const std::optional<double> number = parseNumber(text);
    if (!number)
        return std::nullopt;
    // A fraction rounds to the nearest whole number, a half to the even one.
    const double rounded = std::nearbyint(*number);
    if (rounded < static_cast<double>(std::numeric_limits<int>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<int>::max()))
        return std::nullopt;
    return static_cast<int>(rounded);
}

std::optional<double> settingToDouble(const QString& text)
{
    return parseNumber(text);
}

std::optional<qint32> settingToColourValue(const QString& text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    if (trimmed.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        // The hexadecimal form of a colour constant (&H8000000F): its 32 bits as they stand.
        QString digits = trimmed.mid(2);
        if (digits.endsWith(QLatin1Char('&')))
            digits.chop(1);
        if (digits.isEmpty() || digits.size() > 8)
            return std::nullopt;
        const quint32 bits = digits.toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        return static_cast<qint32>(bits);
    }
    const qint64 value = trimmed.toLongLong(&ok, 10);
    if (!ok || value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(value);
}

QString boolToSetting(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString checkToSetting(bool checked)
{
    return checked ? QStringLiteral("1") : QStringLiteral("0");
}

QString numberToSetting(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', QLocale::FloatingPointShortest);
}

QString colourValueToSetting(qint32 value)
{
    return QString::number(value);
}

} // namespace almarin
