// KvGuid parsing and formatting.
#include "kvcore/kvguid.h"

namespace {

// Turns identifier text into sixteen bytes and back. Parsing strips one optional brace pair,
// demands 36 characters, then reads two digits per byte; the -1 that hexDigit gives for a
// non-digit makes the whole parse yield the null value. Formatting writes the bytes in that same
// order, so its output parses back to an equal value.
int hexDigit(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

KvGuid KvGuid::fromString(const QString& text, bool* ok)
{
    // Cleared first, so the early returns below all report failure.
    if (ok)
        *ok = false;
    QString s = text;
    if (s.startsWith(QLatin1Char('{')) || s.endsWith(QLatin1Char('}'))) {
        if (!(s.startsWith(QLatin1Char('{')) && s.endsWith(QLatin1Char('}'))) || s.size() < 2)
            return KvGuid();
        s = s.mid(1, s.size() - 2);
    }
    if (s.size() != 36)
        return KvGuid();

    KvGuid guid;
    int byte = 0;
    for (int i = 0; i < 36;) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (s.at(i) != QLatin1Char('-'))
                return KvGuid();
            ++i;
            continue;
        }
        const int hi = hexDigit(s.at(i));
        // Reading i + 1 stays in range: digit groups have even lengths, so i ends at 34.
        const int lo = hexDigit(s.at(i + 1));
        if (hi < 0 || lo < 0)
            return KvGuid();
        guid.m_bytes[size_t(byte++)] = std::uint8_t(hi * 16 + lo);
        i += 2;
    }
    if (ok)
        *ok = true;
    return guid;
}

bool KvGuid::isNull() const
{
    for (std::uint8_t b : m_bytes)
        if (b != 0)
            return false;
    return true;
}

QString KvGuid::toString() const
{
    static const char digits[] = "0123456789ABCDEF";
    QString out;
    out.reserve(36);
    for (size_t i = 0; i < m_bytes.size(); ++i) {
        // Byte counts 4, 6, 8 and 10 match text offsets 8, 13, 18 and 23.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out += QLatin1Char('-');
        out += QLatin1Char(digits[m_bytes[i] >> 4]);
        out += QLatin1Char(digits[m_bytes[i] & 0xF]);
    }
    return out;
}
