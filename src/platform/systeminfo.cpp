#include "platform/systeminfo.h"

#ifdef Q_OS_WIN
#include <QByteArray>
#include <QFileInfo>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace almarin::platform {

#ifdef Q_OS_WIN
namespace {

// A string value of the machine-wide hive; no value when the key or the value is missing
// or is not a string. The key is opened for reading only: the machine-wide hive refuses
// wider access to a user without administrator rights.
std::optional<QString> machineString(const char* keyPath, const char* valueName)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    QByteArray buffer(1024, '\0');
    DWORD type = 0;
    DWORD size = DWORD(buffer.size());
    const LONG status =
        RegQueryValueExA(key, valueName, nullptr, &type, reinterpret_cast<LPBYTE>(buffer.data()), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_SZ)
        return std::nullopt;
    buffer.truncate(int(qMin<DWORD>(size, DWORD(buffer.size()))));
    const qsizetype end = buffer.indexOf('\0');
    if (end >= 0)
        buffer.truncate(end);
    return QString::fromLocal8Bit(buffer);
}

} // namespace

std::optional<QString> RegistrySystemInfo::programPath() const
{
    if (auto path = machineString("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH"))
        return path;
    if (auto folder = machineString("SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO")) {
        const QString path = *folder + QStringLiteral("\\MSINFO32.EXE");
        if (QFileInfo::exists(path))
            return path;
    }
    return std::nullopt;
}
#else
// There is no registry here, and so no system-information program to find.
std::optional<QString> RegistrySystemInfo::programPath() const
{
    return std::nullopt;
}
#endif

} // namespace almarin::platform
