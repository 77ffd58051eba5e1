// KvVec3: three floats with indexed access. Header-only value type.
#pragma once

// Keeps its floats in one array, so x(), y() and z() read the same storage that operator[] reaches
// as 0, 1 and 2. The caller must keep the index within that range, as it is not checked.
class KvVec3
{
public:
    KvVec3() = default;
    KvVec3(float x, float y, float z) : m_v{x, y, z} { }

    float& operator[](int i) { return m_v[i]; }
    float operator[](int i) const { return m_v[i]; }
    float x() const { return m_v[0]; }
    float y() const { return m_v[1]; }
    float z() const { return m_v[2]; }
    void setValue(float x, float y, float z)
    {
        m_v[0] = x;
        m_v[1] = y;
        m_v[2] = z;
    }
    bool operator==(const KvVec3& o) const
    {
        // Exact, so a NaN component makes a vector unequal to itself.
        return m_v[0] == o.m_v[0] && m_v[1] == o.m_v[1] && m_v[2] == o.m_v[2];
    }
    bool operator!=(const KvVec3& o) const { return !(*this == o); }

private:
    float m_v[3] = {0.0f, 0.0f, 0.0f};
};
