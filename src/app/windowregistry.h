#pragma once

#include <QWidget>
#include <map>
#include <memory>
#include <typeindex>

namespace almarin {

// The program's windows exist at most once each and are addressed by their class.
// get<W>() creates a window on first use without showing it; unload<W>() destroys it,
// and the next get<W>() creates it afresh. The registry owns the windows, so none of them
// may delete itself on close.
class WindowRegistry
{
public:
    static WindowRegistry& instance();

    template <class W> W& get()
    {
        if (W* existing = find<W>())
            return *existing;
        auto created = std::make_unique<W>();
        W& window = *created;
        m_windows[std::type_index(typeid(W))] = std::move(created);
        return window;
    }

    template <class W> W* find() const
    {
        const auto it = m_windows.find(std::type_index(typeid(W)));
        return it == m_windows.end() ? nullptr : static_cast<W*>(it->second.get());
    }

    template <class W> void unload() { unload(std::type_index(typeid(W))); }

    // Destroys every window (the program ends, or a test starts afresh).
    void unloadAll();

private:
    void unload(std::type_index type);
    std::map<std::type_index, std::unique_ptr<QWidget>> m_windows;
};

} // namespace almarin
