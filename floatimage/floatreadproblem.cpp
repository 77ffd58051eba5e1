// The reason text shared by the float readers.
#include "floatimage/floatreadproblem.h"

QString kvTooLargeReason(long long width, long long height, int maxWidth, int maxHeight)
{
    return QStringLiteral("the image is %1 x %2 pixels, more than the limit of %3 x %4")
        .arg(width)
        .arg(height)
        .arg(maxWidth)
        .arg(maxHeight);
}
