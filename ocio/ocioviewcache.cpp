/*
 * Searches a deque kept in order of use and builds a missing view, all under one mutex.
 */
#include "ocio/ocioviewcache.h"

std::shared_ptr<const KvOcioView> KvOcioViewCache::find(const KvOcioViewKey& key,
                                                        const Build& build)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->first == key) {
            // The newest use goes to the back, so the oldest leaves first.
            auto entry = *it;
            // The copy above must come first, since erasing invalidates the iterator.
            m_entries.erase(it);
            m_entries.push_back(entry);
            return entry.second;
        }
    }
    // Building before the eviction means a throwing build costs no existing entry.
    std::shared_ptr<const KvOcioView> view = build(key);
    if (m_entries.size() >= kCapacity)
        m_entries.pop_front();
    m_entries.emplace_back(key, view);
    return view;
}
