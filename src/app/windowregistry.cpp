#include "app/windowregistry.h"

namespace almarin {

WindowRegistry& WindowRegistry::instance()
{
    static WindowRegistry registry;
    return registry;
}

void WindowRegistry::unload(std::type_index type)
{
    // Taken out of the map before it dies, so that its destructor sees it unloaded.
    const auto it = m_windows.find(type);
    if (it == m_windows.end())
        return;
    std::unique_ptr<QWidget> window = std::move(it->second);
    m_windows.erase(it);
}

void WindowRegistry::unloadAll()
{
    auto windows = std::move(m_windows);
    m_windows.clear();
    windows.clear();
}

} // namespace almarin
