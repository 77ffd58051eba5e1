// KvFloatImageReader: reads an EXR or Radiance HDR file as scene-linear
// float without hanging, without taking all the memory and with an error a
// person can act on. The header is checked against the size limit before
// any pixel memory is taken; damaged or cut-short data is an error.
#pragma once

#include "base/floatimage.h"
#include "floatimage/floatfileinfo.h"
#include "floatimage/floatreadproblem.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <functional>

class QIODevice;

class KvFloatImageReader
{
public:
    static constexpr int defaultMaxSide = 16384;

    explicit KvFloatImageReader(const QString& path);
    // Reads file data held in memory; `name` stands for it in errors.
    KvFloatImageReader(const QByteArray& data, const QString& name);

    // True when the start of the data is an EXR's or an HDR's.
    static bool isFloatImage(const QByteArray& start);
    static bool isFloatImageFile(const QString& path);

    // Largest width and height accepted (of the display window, and of an
    // EXR's data window).
    void setMaxSize(const QSize& size) { m_maxSize = size; }
    QSize maxSize() const { return m_maxSize; }

    // The file's size, parts and layers without reading pixels.
    bool readInfo(KvFloatFileInfo& info);
    // Reads one layer (by name as readInfo lists it; "" is the default
    // layer); on failure `image` is left as it was.
    bool read(KvFloatImage& image, const QString& layer = QString());

    KvFloatReadStatus status() const { return m_problem.status; }
    // "cannot read 'FILE': damaged data in part 0", "not enough memory to
    // read 'FILE'"; empty after success.
    QString errorString() const { return m_error; }

private:
    enum class Format { Unknown, Exr, Hdr };
    // Opens the file or the data and runs `step` on it.
    bool run(const std::function<bool(QIODevice&, Format)>& step);
    // Sets the error text from the problem.
    bool finish(bool ok);

    QString m_path;
    QByteArray m_data;
    bool m_inMemory = false;
    QSize m_maxSize{defaultMaxSide, defaultMaxSide};
    KvFloatReadProblem m_problem;
    QString m_error;
};
