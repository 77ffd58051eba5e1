// File names are bytes. Under a UTF-8 locale Qt turns bytes that are not
// valid UTF-8 into U+FFFD, so such a file could never be opened again. This
// locale codec keeps every byte: valid UTF-8 decodes as usual, and each
// stray byte becomes the lone surrogate U+DC80..U+DCFF, which encodes back
// to the same byte.
#pragma once

// Makes the round-trip codec the locale codec (QFile::encodeName,
// QString::fromLocal8Bit, the program's arguments) when the locale is UTF-8.
// Safe to call more than once.
void kvUseByteExactFileNames();
