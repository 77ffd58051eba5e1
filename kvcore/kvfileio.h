// KvFileIO: small file-name helpers. They work on the text of a path only
// and never touch the file system.
#pragma once

#include <QString>

class KvFileIO
{
public:
    // The folder part of `path`, without a trailing separator ("/a/b/c.jpg"
    // gives "/a/b", "/c.jpg" gives "/"); empty when `path` has no folder.
    static QString getFilePath(const QString& path);
    // The file name without folder and without its last extension
    // ("/a/b/c.tar.gz" gives "c.tar").
    static QString getBaseFileName(const QString& path);
    // `path` with the last extension of its file name replaced by `ext`
    // (given with or without the dot), or with `ext` appended when it has none.
    static QString changeFileExtension(const QString& path, const QString& ext);
};
