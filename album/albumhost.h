// What the album model needs of its host: image files read and written the
// host's way, a private temporary folder and a settings store. The pane hands
// the model the host core's services; a test hands it its own.
#pragma once

#include <QSize>
#include <QString>

class QImage;

class KvAlbumHost
{
public:
    virtual ~KvAlbumHost() = default;

    // False while the host has no image reader and writer: then nothing is
    // added to the album and no entry's file is read.
    virtual bool hasImageFiles() const = 0;
    // The album's copies are read and written off the UI thread: these two
    // are safe from any thread, also from several at once.
    // 0 on success; on failure `image` is left as it was and `error` says why.
    virtual int readImage(const QString& path, QImage& image, QString* error) const = 0;
    // Writes `image` in the format its extension names, whole or not at
    // all, with the given file permissions; 0 on success.
    virtual int writeImage(const QString& path, const QImage& image, int permissions,
                           QString* error) const = 0;
    // Width and height from the file's header; invalid when not known.
    virtual QSize imageFileSize(const QString& path) const = 0;

    // The host's private temporary folder; empty when there is none, and
    // then tempPathProblem() may say why.
    virtual QString tempPath() const = 0;
    virtual QString tempPathProblem() const = 0;

    // The album's group of the settings store; without a store nothing is
    // read or written.
    virtual bool hasSettings() const = 0;
    virtual int readSetting(const QString& key, int defaultValue) const = 0;
    virtual void writeSetting(const QString& key, int value) = 0;
};
