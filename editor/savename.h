// The name the editor's Save dialog proposes. By default the bare
// "RenderEdit Image" under one filter of every image format; with the
// preference "Propose File Names With Extensions" the name carries the
// extension of the format proposed (the one saved last, else PNG), and the
// dialog lists one filter per format with that one first, so that choosing
// another filter changes the name's extension.
#pragma once

#include <QString>

struct KvSaveName
{
    QString name; // the file name proposed, without a folder
    // The dialog's filters, empty for the image dialog's own.
    QString filters;
    // The extension of the proposed format, without the dot; empty by default.
    QString extension;

    // The proposal for `baseName` under the editor's preferences.
    static KvSaveName propose(const QString& baseName);
    // `chosen` with the proposed extension added when it has none that an
    // image can be written with.
    QString complete(const QString& chosen) const;
    // The format of a file saved becomes the next proposal's.
    void remember(const QString& savedFile) const;
};
