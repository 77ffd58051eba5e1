// Choice tables: the one place that lists the ids of a choice with the
// text its menu shows and the name the command line takes.
#pragma once

#include <cstddef>

struct KvChoice
{
    int id;
    const char* menuText;
    const char* cliName;
    bool separatorBefore = false; // the menu draws a line above this entry
};

// A view of a table of choices, in menu order.
class KvChoiceTable
{
public:
    template <std::size_t N>
    constexpr KvChoiceTable(const KvChoice (&entries)[N]) : m_begin(entries), m_size(N)
    {
    }

    const KvChoice* begin() const { return m_begin; }
    const KvChoice* end() const { return m_begin + m_size; }
    std::size_t size() const { return m_size; }

    // The entry carrying id, or null.
    const KvChoice* byId(int id) const;
    // The entry whose command-line name is name, or null.
    const KvChoice* byName(const char* name) const;

private:
    const KvChoice* m_begin;
    std::size_t m_size;
};

inline const KvChoice* KvChoiceTable::byId(int id) const
{
    for (const KvChoice& c : *this) {
        if (c.id == id)
            return &c;
    }
    return nullptr;
}

inline const KvChoice* KvChoiceTable::byName(const char* name) const
{
    for (const KvChoice& c : *this) {
        const char* a = c.cliName;
        const char* b = name;
        while (*a && *a == *b) {
            ++a;
            ++b;
        }
        if (*a == *b)
            return &c;
    }
    return nullptr;
}
