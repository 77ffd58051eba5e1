// OpenEXR's stream interfaces over our devices: reading from a QIODevice,
// writing through a KvSafeFileWriter. Failures throw OpenEXR's exceptions,
// as its own streams do.
#pragma once

#include <ImfIO.h>

class KvSafeFileWriter;
class QIODevice;

class KvExrInputStream : public Imf::IStream
{
public:
    explicit KvExrInputStream(QIODevice& device);

    bool read(char c[], int n) override;
    uint64_t tellg() override;
    void seekg(uint64_t pos) override;

    // Set when a read ran past the end of the data.
    bool reachedEnd() const { return m_reachedEnd; }
    void clearReachedEnd() { m_reachedEnd = false; }

private:
    QIODevice& m_device;
    bool m_reachedEnd = false;
};

class KvExrOutputStream : public Imf::OStream
{
public:
    explicit KvExrOutputStream(KvSafeFileWriter& writer);

    void write(const char c[], int n) override;
    uint64_t tellp() override;
    void seekp(uint64_t pos) override;

private:
    KvSafeFileWriter& m_writer;
};
