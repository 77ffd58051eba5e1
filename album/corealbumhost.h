// The album's host services from the host core: image files read and written
// as its image manager does (the same safe reader and writer, without the
// manager's state, so that any thread may use them), its temporary folder and
// its settings store, looked up afresh on each call so that the album follows
// whichever application object is live.
#pragma once

#include "album/albumhost.h"

class KvCoreAlbumHost : public KvAlbumHost
{
public:
    bool hasImageFiles() const override;
    int readImage(const QString& path, QImage& image, QString* error) const override;
    int writeImage(const QString& path, const QImage& image, int permissions,
                   QString* error) const override;
    QSize imageFileSize(const QString& path) const override;
    QString tempPath() const override;
    QString tempPathProblem() const override;
    bool hasSettings() const override;
    int readSetting(const QString& key, int defaultValue) const override;
    void writeSetting(const QString& key, int value) override;
};
