#pragma once

// Root passes over every folder's and file's permissions, so a test that needs a folder
// it may not write to (or a file it may not read) sets these capabilities aside while it
// looks: they leave the thread's effective set and come back afterwards. Other users need
// nothing of this.

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace almarin::testing {

class WithoutRootPassOver
{
  public:
    WithoutRootPassOver()
    {
#ifdef Q_OS_LINUX
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_lowered = syscall(SYS_capset, &m_header, lowered) == 0;
#endif
    }
    ~WithoutRootPassOver()
    {
#ifdef Q_OS_LINUX
        if (m_lowered)
            syscall(SYS_capset, &m_header, m_saved);
#endif
    }
    WithoutRootPassOver(const WithoutRootPassOver&) = delete;
    WithoutRootPassOver& operator=(const WithoutRootPassOver&) = delete;

    // False when root's capabilities could not be set aside: permissions then do not hold.
    bool holds() const
    {
#ifdef Q_OS_LINUX
        return geteuid() != 0 || m_lowered;
#else
        return true;
#endif
    }

  private:
#ifdef Q_OS_LINUX
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_lowered = false;
#endif
};

} // namespace almarin::testing
