#include "core/datafolder.h"

#include "core/settingkeys.h"
#include "core/settingsstore.h"
#include "platform/filesync.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace almarin {

namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// Copies one file into place without ever replacing a file that is there: the copy is
// written and flushed under a temporary name in the target folder and then renamed, and
// the rename refuses an existing name.
bool copyWithoutOverwrite(const QString& source, const QString& target, QString* error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("Nelze číst soubor %1: %2")
                               .arg(QDir::toNativeSeparators(source), in.errorString()));
    const QByteArray content = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return fail(error, QStringLiteral("Nelze číst soubor %1: %2")
                               .arg(QDir::toNativeSeparators(source), in.errorString()));
    QTemporaryFile out(target + QStringLiteral(".XXXXXX"));
    if (!out.open())
        return fail(error, QStringLiteral("Nelze vytvořit soubor %1: %2")
                               .arg(QDir::toNativeSeparators(target), out.errorString()));
    QString flushError;
    if (out.write(content) != content.size() || !platform::flushToDisk(out, &flushError))
        return fail(error, QStringLiteral("Nelze zapsat soubor %1: %2")
                               .arg(QDir::toNativeSeparators(target),
                                    flushError.isEmpty() ? out.errorString() : flushError));
    out.close();
    if (QFileInfo::exists(target))
        return true; // someone else put it there meanwhile; theirs stays
    if (!QFile::rename(out.fileName(), target)) {
        if (QFileInfo::exists(target))
            return true;
        return fail(error, QStringLiteral("Nelze vytvořit soubor %1").arg(QDir::toNativeSeparators(target)));
    }
    out.setAutoRemove(false);
    return true;
}

// The data folder, made when it is missing; a file of its name in the way is named.
bool prepareFolder(const QString& folder, QString* error)
{
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir())
        return fail(error, QStringLiteral("Složku dat %1 nelze použít: v cestě je soubor stejného jména.")
                               .arg(QDir::toNativeSeparators(folder)));
    if (!QDir().mkpath(folder)) {
        // A file further up the path is in the way as well.
        for (QFileInfo up(info.absolutePath()); !up.isRoot(); up = QFileInfo(up.absolutePath())) {
            if (up.exists() && !up.isDir())
                return fail(error, QStringLiteral("Složku dat %1 nelze vytvořit: v cestě je soubor %2.")
                                       .arg(QDir::toNativeSeparators(folder),
                                            QDir::toNativeSeparators(up.absoluteFilePath())));
        }
        return fail(error, QStringLiteral("Nelze vytvořit složku %1").arg(QDir::toNativeSeparators(folder)));
    }
    return true;
}

// A 0-byte diary (left by another program, or by a copy that was cut off) goes aside
// under a name of its own, never over another file, so that the shipped table takes its
// place and nothing is lost.
bool moveEmptyDiaryAside(const QString& folder, QString* error, QString* notice)
{
    const QString diary = DataFilePath(folder, kDiaryFileName);
    const QFileInfo info(diary);
    if (!info.isFile() || info.size() != 0)
        return true;
    QString aside = diary + kEmptyAsideSuffix;
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = diary + kEmptyAsideSuffix + QLatin1Char('.') + QString::number(n);
    if (!QFile::rename(diary, aside))
        return fail(error, QStringLiteral("Soubor %1 je prázdný a nelze ho odložit stranou.")
                               .arg(QDir::toNativeSeparators(diary)));
    if (notice)
        *notice = QStringLiteral("Soubor %1 byl prázdný (0 bajtů). Byl odložen jako %2 a nahrazen prázdnou "
                                 "tabulkou deníku.")
                      .arg(QDir::toNativeSeparators(diary), QFileInfo(aside).fileName());
    return true;
}

} // namespace

QString DefaultDataFolder()
{
#ifdef Q_OS_WIN
    return QString::fromUtf8(keys::DataFolder.defaultValue);
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Almarin");
#endif
}

QString DataFolder()
{
    return GetSetting(kAppName, QString::fromUtf8(keys::DataFolder.section),
                      QString::fromUtf8(keys::DataFolder.key), DefaultDataFolder());
}

QString DataFilePath(const QString& folder, const QString& fileName)
{
    if (folder.isEmpty())
        return fileName;
    qsizetype end = folder.size();
    while (end > 0 && isSeparator(folder[end - 1]))
        --end;
    QString name = fileName;
    while (!name.isEmpty() && isSeparator(name[0]))
        name.remove(0, 1);
    // A folder written with backslashes (and no slash) is joined with a backslash.
    const QChar separator = (folder.contains(QLatin1Char('\\')) && !folder.contains(QLatin1Char('/')))
                                ? QLatin1Char('\\')
                                : QLatin1Char('/');
    return folder.left(end) + separator + name;
}

bool SupplyFirstTables(const QString& shippedFolder, QString* error, QString* notice)
{
#ifdef Q_OS_WIN
    Q_UNUSED(shippedFolder);
    Q_UNUSED(error);
    Q_UNUSED(notice);
    return true;
#else
    const QString folder = DefaultDataFolder();
    if (!prepareFolder(folder, error))
        return false;
    if (!moveEmptyDiaryAside(folder, error, notice))
        return false;
    for (const QString& name : {kDiaryFileName, kNameDayFileName, kSearchClipFileName, kHelpFileName}) {
        const QString target = DataFilePath(folder, name);
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            continue;
        const QString source = DataFilePath(shippedFolder, name);
        const bool sourceThere = !shippedFolder.isEmpty() && QFileInfo(source).isFile();
        // The guide and the search clip are welcome but not needed for the diary to run.
        const bool optional = name == kHelpFileName || name == kSearchClipFileName;
        if (optional && !sourceThere)
            continue;
        if (!sourceThere)
            return fail(error, QStringLiteral("Nenalezena výchozí tabulka %1.").arg(name));
        if (!copyWithoutOverwrite(source, target, error))
            return false;
    }
    return true;
#endif
}

QString ShippedDataFolder()
{
    QStringList candidates;
    if (QCoreApplication::instance()) {
        const QString programFolder = QCoreApplication::applicationDirPath();
        candidates << programFolder + QStringLiteral("/data")
                   << programFolder + QStringLiteral("/../share/almarin/data");
    }
#ifdef ALMARIN_SOURCE_DATA_DIR
    candidates << QString::fromUtf8(ALMARIN_SOURCE_DATA_DIR);
#endif
    for (const QString& candidate : std::as_const(candidates)) {
        if (QFileInfo::exists(DataFilePath(candidate, kDiaryFileName)))
            return QDir::cleanPath(candidate);
    }
    return QString();
}

} // namespace almarin
