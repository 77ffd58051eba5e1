// KvGuid: a 128-bit class identifier written as 8-4-4-4-12 hexadecimal
// digits, with or without surrounding braces, in either letter case.
#pragma once

#include <QString>

#include <array>
#include <cstdint>

class KvGuid
{
public:
    KvGuid() = default;

    // The identifier written in `text`, or the null identifier when `text` is
    // malformed; `ok` (when given) tells the two apart.
    static KvGuid fromString(const QString& text, bool* ok = nullptr);

    bool isNull() const;
    // Upper case, without braces: "0953D132-B45A-492C-AFA1-2FC384A85CCB".
    QString toString() const;
    const std::array<std::uint8_t, 16>& bytes() const { return m_bytes; }

    bool operator==(const KvGuid& o) const { return m_bytes == o.m_bytes; }
    bool operator!=(const KvGuid& o) const { return m_bytes != o.m_bytes; }
    bool operator<(const KvGuid& o) const { return m_bytes < o.m_bytes; }

private:
    std::array<std::uint8_t, 16> m_bytes{};
};
