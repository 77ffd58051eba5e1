// The EXR stream adapters.
#include "floatimage/exrstreams.h"

#include "fileio/safefilewriter.h"

#include <QIODevice>

#include <Iex.h>

// Lets OpenEXR read from a QIODevice and write through a KvSafeFileWriter, turning short transfers
// and failed seeks into exceptions. Short reads and bad seeks also set a flag that stays set until
// it is cleared.
KvExrInputStream::KvExrInputStream(QIODevice& device) : Imf::IStream("input"), m_device(device) { }

bool KvExrInputStream::read(char c[], int n)
{
    if (n < 0)
        throw Iex::InputExc("negative read");
    const qint64 got = m_device.read(c, n);
    // A device error gives -1 and so counts as an early end too.
    if (got != n) {
        m_reachedEnd = true;
        throw Iex::InputExc("early end of file");
    }
    return !m_device.atEnd();
}

uint64_t KvExrInputStream::tellg()
{
    return uint64_t(m_device.pos());
}

void KvExrInputStream::seekg(uint64_t pos)
{
    // QFile accepts positions past its end, so the size is compared first.
    if (pos > uint64_t(m_device.size()) || !m_device.seek(qint64(pos))) {
        m_reachedEnd = true;
        throw Iex::InputExc("seek past the end of file");
    }
}

KvExrOutputStream::KvExrOutputStream(KvSafeFileWriter& writer)
    : Imf::OStream("output"), m_writer(writer)
{
}

void KvExrOutputStream::write(const char c[], int n)
{
    if (m_writer.write(c, n) != n)
        throw Iex::IoExc("write failed");
}

uint64_t KvExrOutputStream::tellp()
{
    return uint64_t(m_writer.pos());
}

void KvExrOutputStream::seekp(uint64_t pos)
{
    if (!m_writer.seek(qint64(pos)))
        throw Iex::IoExc("seek failed");
}
