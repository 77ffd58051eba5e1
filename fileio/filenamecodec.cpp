// The byte-exact UTF-8 locale codec.
#include "fileio/filenamecodec.h"

#include <QByteArray>
#include <QTextCodec>

namespace {

// Installs a locale codec that carries undecodable bytes through a QString and back. Decoding
// takes the length from the lead byte with sequenceLength() and checks the whole sequence with
// decodeSequence(); a byte that fails becomes this base plus its value, so 0xFF becomes U+DCFF.
// Encoding turns U+DC80..U+DCFF back into single bytes and writes other characters through
// appendUtf8().
constexpr ushort kEscapeBase = 0xDC00;

// Length of the UTF-8 sequence starting at `lead`, or 0 for a byte that
// cannot start one.
int sequenceLength(uchar lead)
{
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII; 0x80 to
    // 0xBF are continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// The code point of a complete sequence, or -1 when it is not valid UTF-8
// (a continuation byte missing, an overlong form, a surrogate, beyond U+10FFFF).
int decodeSequence(const uchar* s, int length)
{
    // The shift leaves the lead byte's payload bits. For E2 82 AC the mask is 0x0F, giving 2, then
    // 0x82, then 0x20AC, the euro sign.
    int code = length == 1 ? s[0] : s[0] & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((s[i] & 0xC0) != 0x80)
            return -1;
        code = (code << 6) | (s[i] & 0x3F);
    }
    // Indexed by length: E0 80 80 decodes to 0, below 0x800, and is refused as overlong. Refusing
    // encoded surrogates also keeps a valid sequence from producing an escape value.
    static const int smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return -1;
    return code;
}

class ByteExactUtf8Codec : public QTextCodec
{
public:
    QByteArray name() const override { return QByteArrayLiteral("UTF-8 (byte-exact file names)"); }
    // Differs from 106, the registered number of UTF-8, so this codec is not mistaken for the
    // plain one.
    int mibEnum() const override { return -106; }

protected:
    QString convertToUnicode(const char* in, int length, ConverterState* state) const override
    {
        // Bytes of a sequence cut by the end of the previous chunk.
        QByteArray bytes;
        if (state && state->remainingChars > 0) {
            for (int i = 0; i < state->remainingChars; ++i)
                bytes.append(char(state->state_data[i]));
            state->remainingChars = 0;
        }
        bytes.append(in, length);

        QString out;
        out.reserve(bytes.size());
        const auto* s = reinterpret_cast<const uchar*>(bytes.constData());
        const int n = bytes.size();
        int i = 0;
        while (i < n) {
            const int len = sequenceLength(s[i]);
            // A cut sequence has at most three bytes, which fits the slots of state_data. Without
            // a state there is no next chunk, so its bytes are escaped below.
            if (len > 1 && i + len > n && state && n - i < 4) {
                // Keep a possibly valid start for the next chunk.
                bool prefix = true;
                for (int k = i + 1; k < n; ++k)
                    prefix = prefix && (s[k] & 0xC0) == 0x80;
                if (prefix) {
                    state->remainingChars = n - i;
                    for (int k = i; k < n; ++k)
                        state->state_data[k - i] = s[k];
                    break;
                }
            }
            const int code = len > 0 && i + len <= n ? decodeSequence(s + i, len) : -1;
            if (code < 0) {
                // Only one byte is escaped and decoding resumes at the next, so C3 41 gives U+DCC3
                // followed by a normal "A".
                out.append(QChar(ushort(kEscapeBase + s[i])));
                ++i;
                continue;
            }
            if (code >= 0x10000) {
                out.append(QChar(QChar::highSurrogate(uint(code))));
                out.append(QChar(QChar::lowSurrogate(uint(code))));
            } else {
                out.append(QChar(ushort(code)));
            }
            i += len;
        }
        return out;
    }

    QByteArray convertFromUnicode(const QChar* in, int length, ConverterState*) const override
    {
        QByteArray out;
        // A UTF-16 unit needs at most three bytes; a surrogate pair needs four for its two units.
        out.reserve(length * 3);
        for (int i = 0; i < length; ++i) {
            const ushort u = in[i].unicode();
            uint code = u;
            if (u >= 0xDC80 && u <= 0xDCFF && (i == 0 || !in[i - 1].isHighSurrogate())) {
                out.append(char(u - kEscapeBase));
                continue;
            }
            // The pair is consumed as a whole, so its low half is not taken for an escaped byte on
            // the next round.
            if (in[i].isHighSurrogate() && i + 1 < length && in[i + 1].isLowSurrogate()) {
                code = QChar::surrogateToUcs4(in[i], in[i + 1]);
                ++i;
            } else if (in[i].isSurrogate()) {
                out.append('?');
                continue;
            }
            appendUtf8(out, code);
        }
        return out;
    }

private:
    static void appendUtf8(QByteArray& out, uint code)
    {
        if (code < 0x80) {
            out.append(char(code));
        } else if (code < 0x800) {
            // U+00E9 becomes C3 A9: its top bits give 3 and its low six bits 0x29.
            out.append(char(0xC0 | (code >> 6)));
            out.append(char(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.append(char(0xE0 | (code >> 12)));
            out.append(char(0x80 | ((code >> 6) & 0x3F)));
            out.append(char(0x80 | (code & 0x3F)));
        } else {
            out.append(char(0xF0 | (code >> 18)));
            out.append(char(0x80 | ((code >> 12) & 0x3F)));
            out.append(char(0x80 | ((code >> 6) & 0x3F)));
            out.append(char(0x80 | (code & 0x3F)));
        }
    }
};

} // namespace

void kvUseByteExactFileNames()
{
    // Qt owns the codec once it is made; one is enough for the process.
    static QTextCodec* codec = nullptr;
    QTextCodec* locale = QTextCodec::codecForLocale();
    // Stops a second installation, and leaves the codec of a locale that is not UTF-8 alone.
    if (codec || !locale || locale->mibEnum() != 106)
        return;
    codec = new ByteExactUtf8Codec;
    QTextCodec::setCodecForLocale(codec);
}
