#pragma once

#include <QString>
#include <optional>

namespace almarin::platform {

// Where the system-information program lives: the registry's
// "HKLM\SOFTWARE\Microsoft\Shared Tools\MSINFO" Path, or its
// "Shared Tools Location" MSINFO32.EXE, on Windows; nothing elsewhere.
class SystemInfo
{
  public:
    virtual ~SystemInfo() = default;
    virtual std::optional<QString> programPath() const = 0;
};

class RegistrySystemInfo : public SystemInfo
{
  public:
    std::optional<QString> programPath() const override;
};

class FixedSystemInfo : public SystemInfo
{
  public:
    explicit FixedSystemInfo(std::optional<QString> path) : m_path(std::move(path)) {}
    std::optional<QString> programPath() const override { return m_path; }

  private:
    std::optional<QString> m_path;
};

} // namespace almarin::platform
