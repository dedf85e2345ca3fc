/*
 * Gives each SettingKey its platform's default and passes its reads, writes and removals to the
 * settings store under kAppName, its section and its key. read() takes its default from
 * platformDefault, which outside Windows turns the Windows program paths into found or fixed local
 * ones and the data folder into DefaultDataFolder(). readOr() reads the same key with the caller's
 * default.
 */
#include "core/settingkeys.h"

#include "core/datafolder.h"
#include "core/settingsstore.h"

#include <QStandardPaths>
#include <utility>

namespace almarin {

namespace {

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

bool isKey(const SettingKey& setting, const SettingKey& other)
{
    // Compares the texts, not the pointers, so separate constants with equal names match.
    return qstrcmp(setting.section, other.section) == 0 && qstrcmp(setting.key, other.key) == 0;
}

// The stored defaults of the data folder and the programs name Windows files; elsewhere
// the data folder's default is the user's data folder, written the way the reader
// expects it (with its final separator where the reader's default has one), and the
// programs' defaults are their places on this system.
QString platformDefault(const SettingKey& setting)
{
    const QString stored = text(setting.defaultValue);
#ifdef Q_OS_WIN
    return stored;
#else
    // Program settings take their local path first; an empty result means the key names no
    // program.
    if (const QString program = ProgramPathDefault(setting); !program.isEmpty())
        return program;
    // Both DataFolder and DataFolderInPathsDialog pass here, since they share section and key.
    if (qstrcmp(setting.section, keys::DataFolder.section) != 0 ||
        qstrcmp(setting.key, keys::DataFolder.key) != 0)
        return stored;
    // A default other than either Windows data-folder text is kept as it stands.
    if (stored != text(keys::DataFolder.defaultValue) &&
        stored != text(keys::DataFolderInPathsDialog.defaultValue))
        return stored;
    QString folder = DefaultDataFolder();
    // DataFolderInPathsDialog's default ends in a backslash, so a '/' is appended for its reader.
    if (stored.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    return folder;
#endif
}

} // namespace

QString ProgramPathDefault(const SettingKey& setting)
{
#ifdef Q_OS_WIN
    // On Windows a program setting keeps its stored default; any other key gets an empty text.
    const bool program = isKey(setting, keys::ExcelPath) || !CompanionProgramName(setting).isEmpty();
    return program ? text(setting.defaultValue) : QString();
#else
    if (isKey(setting, keys::ExcelPath)) {
        // The first of these names found on the search path wins; with none found, a fixed path is
        // returned.
        for (const char* name : {"localc", "libreoffice", "soffice", "loffice", "gnumeric"}) {
            const QString found = QStandardPaths::findExecutable(QString::fromUtf8(name));
            if (!found.isEmpty())
                return found;
        }
        return QStringLiteral("/usr/bin/localc");
    }
    const QString name = CompanionProgramName(setting);
    if (name.isEmpty())
        return QString();
    // Cyferon, for example, gives /opt/Orvanel/Cyferon/cyferon.
    return QStringLiteral("/opt/Orvanel/%1/%2").arg(name, name.toLower());
#endif
}

QString CompanionProgramName(const SettingKey& setting)
{
    const std::pair<const SettingKey*, const char*> companions[] = {
        {&keys::CyferonPath, "Cyferon"}, {&keys::VelunkaPath, "Velunka"}, {&keys::LhutomerPath, "Lhutomer"},
        {&keys::MerinkaPath, "Merinka"}, {&keys::ListaraPath, "Listara"}, {&keys::SmenarPath, "Smenar"},
    };
    for (const auto& [key, name] : companions) {
        if (isKey(setting, *key))
            return text(name);
    }
    return QString();
}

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
