// Shared set-up of the album tests: a host application on a temporary
// settings file and temporary folder, small image files and a way to answer
// the album's preference dialogs without a person.
#pragma once

#include "editor/rendereditoropener.h"
#include "tests/common/kvtestfixture.h"

#include <QImage>
#include <QString>
#include <QStringList>

class KvRendAlbumPane;

class AlbumTestEnv
{
public:
    QString path(const QString& name) const { return fixture.filePath(name); }
    QString albumFolder() const;
    // Jpg files in the album folder, sorted.
    QStringList albumFiles() const;
    // Writes an image file of the given size (a flat colour) and returns its path.
    QString writeImage(const QString& name, int w, int h, QRgb colour = 0xFF336699) const;
    void storeSetting(const QString& key, int value) const;
    int storedSetting(const QString& key) const;

    // A pane registered with the host's pane manager (which owns it).
    KvRendAlbumPane* makePane() const;

    KvTestApp fixture;
    // As in the loaded plug-in, the album opens its editors through this.
    KvRenderEditorOpener editorOpener;
};

// The entries' names in album order.
QStringList entryNames(const KvRendAlbumPane* pane);

// What the next preference dialog showed, filled in when it was answered.
struct IntDialogSeen
{
    bool shown = false;
    QString title;
    QString label;
    int min = 0;
    int max = 0;
    int start = 0;
    QString whatsThis;
    int barRoom = 0; // slider width beyond its bare minimum, as laid out
};

// Answers the next modal preference dialog: sets the slider to `value` and
// accepts, or rejects when `accept` is false.
void answerIntDialog(IntDialogSeen* seen, int value, bool accept);
