// An album host for tests of the album model alone: image files through Qt's
// own reader and writer in a folder of the test, settings in memory, and
// switches for a host without image files, without a temporary folder or
// with a full disk.
#pragma once

#include "album/albumhost.h"

#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <atomic>

class MemoryAlbumHost : public KvAlbumHost
{
public:
    explicit MemoryAlbumHost(const QString& tempFolder) : temp(tempFolder) { }

    bool hasImageFiles() const override { return imageFiles; }
    int readImage(const QString& path, QImage& image, QString* error) const override
    {
        QImageReader reader(path);
        const QImage read = reader.read();
        if (read.isNull()) {
            if (error)
                *error = reader.errorString();
            return 1;
        }
        image = read;
        return 0;
    }
    // The album made the file, owner only, before it asks for the write.
    int writeImage(const QString& path, const QImage& image, int /*permissions*/,
                   QString* error) const override
    {
        QImageWriter writer(path);
        if (diskFull || !writer.write(image)) {
            if (error)
                *error = QStringLiteral("No space left on device");
            return 3;
        }
        return 0;
    }
    QSize imageFileSize(const QString& path) const override { return QImageReader(path).size(); }
    QString tempPath() const override { return temp; }
    QString tempPathProblem() const override { return tempProblem; }
    bool hasSettings() const override { return true; }
    int readSetting(const QString& key, int defaultValue) const override
    {
        return settings.value(key, defaultValue);
    }
    void writeSetting(const QString& key, int value) override { settings.insert(key, value); }

    QString temp;
    QString tempProblem;
    QHash<QString, int> settings;
    bool imageFiles = true;
    std::atomic<bool> diskFull{false};
};
