// The Render Editor tests' rig: a host, a shown editor with a Results view
// of 500 x 500, the colours the tests paint with, and the busy-cursor check
// every test ends with.
#pragma once

#include "album/rendalbumpane.h"
#include "kvcore/kvdisplayscale.h"
#include "kvcore/kvpanemgr.h"
#include "tests/common/editoraccess.h"
#include "tests/common/imagewords.h"
#include "tests/common/kvtestfixture.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

const QRgb kColourA = 0xFF204060u;
const QRgb kColourB = 0xFFA0C0E0u;
const QRgb kLight = 0xFFC0C0C0u;
const QRgb kDark = 0xFF808080u;

// Busy cursors still set when the last rig went; every test checks it.
int busyDepthAtEnd = 0;

// A host, a shown editor, and a Results view whose contents are 500 x 500.
struct EditorRig
{
    explicit EditorRig(int albumIndex = -1, bool withAlbum = false)
    {
        host.mainWindow()->resize(1600, 1200);
        if (withAlbum) {
            pane = new KvRendAlbumPane;
            host.mainWindow()->getPaneMgr()->addPane(pane);
            QImage first = filled(64, 32, kColourA, QImage::Format_RGB32);
            QImage second = filled(32, 64, kColourB, QImage::Format_RGB32);
            QString name0 = QStringLiteral("First");
            QString name1 = QStringLiteral("Second");
            pane->addImage(&first, name0);
            pane->addImage(&second, name1);
        }
        editor = std::make_unique<KvEditTextureDlg>(host.mainWindow(), albumIndex);
        for (const char* name : {"resultsScrollView", "compareScrollView"}) {
            auto* view = editor->findChild<KvLayerResultView*>(QString::fromLatin1(name));
            view->setFixedSize(500 + 2 * view->frameWidth(), 500 + 2 * view->frameWidth());
        }
        editor->show();
        QCoreApplication::processEvents();
    }
    ~EditorRig()
    {
        editor.reset();
        busyDepthAtEnd = KvApp::busyCursorDepth();
    }

    KvLayerResultView* view(const char* name) const
    {
        return editor->findChild<KvLayerResultView*>(QString::fromLatin1(name));
    }
    QPushButton* button(const char* name) const
    {
        return editor->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    QString zoomText() { return access().zoomLabel()->text(); }
    KvEditTextureDlgTest access() { return KvEditTextureDlgTest(*editor); }
    QRgb comparePixel(int x, int y) { return access().compareDisplay()->image().pixel(x, y); }
    void chooseCompareType(int id) { access().compareTypeMenu()->actionForId(id)->trigger(); }
    // The Compare menus list Primary, Secondary and Result, then the album.
    void chooseCompare(int side, int id)
    {
        KvIdMenu* menu = access().compareMenu(side);
        emit menu->aboutToShow();
        menu->actionForId(id)->trigger();
    }

    KvTestApp host;
    KvRendAlbumPane* pane = nullptr;
    std::unique_ptr<KvEditTextureDlg> editor;
};

// Ends every test: the zoom limit back to none, and every busy cursor the
// editor set cleared, early returns included.
inline void checkNoBusyCursorLeft()
{
    setZoomPixelLimit(0);
    const int depth = busyDepthAtEnd;
    busyDepthAtEnd = 0;
    QCOMPARE(depth, 0);
}

} // namespace
