// Why a float image file could not be read, as the readers report it.
#pragma once

#include <QString>

enum class KvFloatReadStatus {
    Ok,
    Unreadable, // missing, not a regular file, no permission
    TooLarge, // over the size limit
    OutOfMemory,
    Damaged, // not a file of the format, damaged or cut-short data
    NoSuchLayer,
    Unsupported, // deep or subsampled data, XYZ pixels
};

struct KvFloatReadProblem
{
    KvFloatReadStatus status = KvFloatReadStatus::Ok;
    QString reason; // "damaged data in part 0"; empty for OutOfMemory

    bool set(KvFloatReadStatus s, const QString& why = QString())
    {
        status = s;
        reason = why;
        return false;
    }
};

// "the image is 9000 x 20 pixels, more than the limit of 8192 x 8192".
QString kvTooLargeReason(long long width, long long height, int maxWidth, int maxHeight);
