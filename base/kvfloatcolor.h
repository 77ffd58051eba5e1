// KvFloatColor: a colour of four single-precision channels, 0.0 to 1.0 for
// the bytes 0 to 255. Header-only so that pixel code can use it without
// linking any widget library.
#pragma once

#include <QColor>
#include <QRgb>

// Does its arithmetic on each channel separately, with alpha treated like the other three. Nothing
// clamps, so results may leave 0.0 to 1.0 and code that needs that range must restore it. The
// compound operators change the object in place; the binary ones take one operand by value and
// apply the compound form to that copy.
class KvFloatColor
{
public:
    // Gives transparent black, since alpha starts at 0 as well.
    KvFloatColor() = default;
    KvFloatColor(float r, float g, float b, float a) : m_r(r), m_g(g), m_b(b), m_a(a) { }
    // Each channel is its byte divided by 255.
    explicit KvFloatColor(QRgb pixel)
        : m_r(float(qRed(pixel)) / 255.0f), m_g(float(qGreen(pixel)) / 255.0f),
          m_b(float(qBlue(pixel)) / 255.0f), m_a(float(qAlpha(pixel)) / 255.0f)
    {
    }
    // Goes through the assignment below, so both ways of taking a QColor convert alike.
    explicit KvFloatColor(const QColor& c) { *this = c; }

    KvFloatColor& operator=(const QColor& c)
    {
        // red() and its siblings return whole numbers from 0 to 255, so finer steps held by the
        // QColor are lost; 51 becomes 0.2.
        m_r = float(c.red()) / 255.0f;
        m_g = float(c.green()) / 255.0f;
        m_b = float(c.blue()) / 255.0f;
        m_a = float(c.alpha()) / 255.0f;
        return *this;
    }

    float red() const { return m_r; }
    float green() const { return m_g; }
    float blue() const { return m_b; }
    float alpha() const { return m_a; }
    void setRed(float v) { m_r = v; }
    void setGreen(float v) { m_g = v; }
    void setBlue(float v) { m_b = v; }
    void setAlpha(float v) { m_a = v; }
    void setValue(float r, float g, float b, float a)
    {
        m_r = r;
        m_g = g;
        m_b = b;
        m_a = a;
    }

    // Alpha adds up too: the sum of two opaque colours has an alpha of 2.0.
    KvFloatColor& operator+=(const KvFloatColor& o)
    {
        m_r += o.m_r;
        m_g += o.m_g;
        m_b += o.m_b;
        m_a += o.m_a;
        return *this;
    }
    KvFloatColor& operator-=(const KvFloatColor& o)
    {
        m_r -= o.m_r;
        m_g -= o.m_g;
        m_b -= o.m_b;
        m_a -= o.m_a;
        return *this;
    }
    KvFloatColor& operator*=(const KvFloatColor& o)
    {
        m_r *= o.m_r;
        m_g *= o.m_g;
        m_b *= o.m_b;
        m_a *= o.m_a;
        return *this;
    }
    KvFloatColor& operator+=(float s)
    {
        m_r += s;
        m_g += s;
        m_b += s;
        m_a += s;
        return *this;
    }
    KvFloatColor& operator-=(float s)
    {
        m_r -= s;
        m_g -= s;
        m_b -= s;
        m_a -= s;
        return *this;
    }
    // Fades alpha along with the colour: (1, 0.5, 0, 1) times 0.5 gives (0.5, 0.25, 0, 0.5).
    KvFloatColor& operator*=(float s)
    {
        m_r *= s;
        m_g *= s;
        m_b *= s;
        m_a *= s;
        return *this;
    }

    friend KvFloatColor operator+(KvFloatColor a, const KvFloatColor& b) { return a += b; }
    friend KvFloatColor operator-(KvFloatColor a, const KvFloatColor& b) { return a -= b; }
    friend KvFloatColor operator*(KvFloatColor a, const KvFloatColor& b) { return a *= b; }
    friend KvFloatColor operator*(KvFloatColor a, float s) { return a *= s; }
    friend KvFloatColor operator*(float s, KvFloatColor a) { return a *= s; }
    bool operator==(const KvFloatColor& o) const
    {
        // Exact comparison without a tolerance: values that differ by rounding are unequal, and a
        // colour holding a NaN is unequal even to itself.
        return m_r == o.m_r && m_g == o.m_g && m_b == o.m_b && m_a == o.m_a;
    }
    bool operator!=(const KvFloatColor& o) const { return !(*this == o); }

private:
    float m_r = 0.0f;
    float m_g = 0.0f;
    float m_b = 0.0f;
    float m_a = 0.0f;
};
