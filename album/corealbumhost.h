// The album's host services from the host core: its image manager, its
// temporary folder and its settings store, looked up afresh on each call so
// that the album follows whichever application object is live.
#pragma once

#include "album/albumhost.h"

class KvCoreAlbumHost : public KvAlbumHost
{
public:
    bool hasImageFiles() const override;
    int loadImage(const QString& path, QImage& image) override;
    int saveImage(const QString& path, const QImage& image, int permissions) override;
    QString lastImageError() const override;
    QSize imageFileSize(const QString& path) const override;
    QString tempPath() const override;
    QString tempPathProblem() const override;
    bool hasSettings() const override;
    int readSetting(const QString& key, int defaultValue) const override;
    void writeSetting(const QString& key, int value) override;
};
