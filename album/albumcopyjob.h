// One entry's copy, made off the UI thread: its full image (decoded from the
// source file when it did not come in memory), its thumbnail and its file,
// written whole or not at all. A float source's copy keeps its float data
// (an EXR) and its thumbnail is float too, shown through the album's view. Meanwhile the UI thread may take the image
// from memory (for an exact copy: waiting for the decode at most), wait for
// the file, or cancel the copy, which then removes its file itself.
#pragma once

#include "album/albumfilestamp.h"
#include "base/floatimage.h"

#include <QImage>
#include <QMutex>
#include <QSize>
#include <QString>
#include <QWaitCondition>

#include <utility>

class KvAlbumHost;

class KvAlbumCopyJob
{
public:
    struct Order
    {
        QImage image; // the full image, or null to decode sourceFile
        QString sourceFile;
        QString target; // the entry's file, reserved already
        int permissions = 0;
        QSize thumbnailBox;
        // The file gives back the image's very words (PNG): until it is
        // written the image in memory stands for it. A JPG's words are the
        // file's own, so it is waited for.
        bool exact = false;
        // The source is an EXR or HDR file: its float data is kept.
        bool floatSource = false;
        QString layer; // the float thumbnail's layer; empty is the default
        QSize maxSize; // the largest sides a float source may have
    };
    // What the finished copy gives.
    struct Result
    {
        bool written = false;
        bool unreadable = false; // the source file did not decode
        QString error; // why it was not written
        QImage thumbnail;
        KvFloatImage floatThumbnail; // a float source's, in place of thumbnail
        QSize pixelSize;
        KvAlbumFileStamp stamp; // of the written file
    };
    enum class Image { InMemory, InFile, Failed };

    explicit KvAlbumCopyJob(Order order) : m_order(std::move(order)) { }
    KvAlbumCopyJob(const KvAlbumCopyJob&) = delete;
    KvAlbumCopyJob& operator=(const KvAlbumCopyJob&) = delete;

    // Makes the copy; on a worker thread of the album's.
    void run(const KvAlbumHost& host);

    // Safe from any thread. The full image in a 32-bit format while it is
    // in memory (exact copies only); once the copy is finished it is in its
    // file, or nowhere.
    Image image(QImage* image) const;
    bool isFinished() const;
    void waitForFinished() const;
    // For an entry that goes: true when the copy was still running and now
    // removes its file when it ends; false when it had finished already.
    bool cancel();
    bool isCancelled() const;
    // Waits for the copy to finish.
    const Result& result() const;
    const Order& order() const { return m_order; }

private:
    bool decode(const KvAlbumHost& host, QImage& image);
    void runFloat();
    void finish(const QImage& thumbnail, const QSize& size);

    Order m_order; // its image moves to the copy when it runs
    mutable QMutex m_mutex;
    mutable QWaitCondition m_changed;
    QImage m_image; // held from the decode until the file is written
    bool m_decoded = false;
    bool m_finished = false;
    bool m_cancelled = false;
    Result m_result;
};
