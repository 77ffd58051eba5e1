// The album's commands that ask the user or reach outside the album: save an
// entry to a file, copy it to the clipboard, rename it through a dialog,
// confirm removing a kept entry, switch the album kept between sessions and
// ask before kept entries would end with the session. Each acts on the
// album model.
#pragma once

class KvAlbumModel;
class QString;
class QWidget;

class KvAlbumCommands
{
public:
    // `parent` carries the dialogs.
    KvAlbumCommands(QWidget* parent, KvAlbumModel& model) : m_parent(parent), m_model(model) { }

    // Writes the entry's full image to a file the user picks (a float
    // entry's EXR copy); a failed write leaves the remembered save folder as
    // it was.
    void saveAs(int index) const;
    void copyToClipboard(int index) const;
    // Asks for a new name; the entry may have moved or gone meanwhile.
    void rename(int index) const;
    // Turning it off asks whether the saved album stays for later; false
    // when nothing changed.
    bool setKeepAlbum(bool on) const;
    // The index of the entry to remove, as it is now: at once for an entry
    // that is not kept, else when the user agrees; -1 for none.
    int confirmRemove(int index) const;
    // Before the host quits: with kept entries in an album that is not kept
    // between sessions, asks whether to keep the album (the preference goes
    // on), discard them or not quit. False for not quitting.
    bool mayQuit() const;

private:
    // Writes a float entry's EXR copy, which keeps what its shown image lost.
    void saveFloatEntry(int index, const QString& start) const;

    QWidget* m_parent;
    KvAlbumModel& m_model;
};
