// The album as the editor reads it, answered from the album model: entry
// names, thumbnails and their arrival, tool tips, files and images, and
// additions. The class that shows the album derives from it and answers the
// rest (its change signal, title, view, removal and preference dialogs).
#pragma once

#include "albumlink/kvalbumsource.h"

class KvAlbumModel;

class KvAlbumModelSource : public KvAlbumSource
{
public:
    QMetaObject::Connection connectThumbnailsArrived(QObject* receiver,
                                                     std::function<void()> slot) override;
    int thumbnailHeight() const override;
    int entryCount() const override;
    QString entryName(int index) const override;
    QPixmap entryThumbnail(int index) const override;
    bool entryKept(int index) const override;
    QString entryToolTip(int index) const override;
    QObject* entryObject(int index) const override;
    bool readEntryImage(int index, QImage& image) const override;
    QString entryFile(int index) const override;
    void addEntryImage(QImage* image, QString& name) override;
    int addEntryFile(const QString& path, QString* reason) override;

protected:
    ~KvAlbumModelSource() = default;
    virtual KvAlbumModel& sourceModel() const = 0;
};
