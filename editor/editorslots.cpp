// The editor's fixed slots, in their declared order: each hands its work to
// the controller whose job it is, passing on the object that sent it where
// that object decides what the work does.
#include "editor/adjustmentscontroller.h"
#include "editor/albumstripcontroller.h"
#include "editor/blendcontroller.h"
#include "editor/comparecontroller.h"
#include "editor/editorsession.h"
#include "editor/edittexturedlg.h"
#include "editor/imagefilescontroller.h"
#include "editor/imagesourcescontroller.h"
#include "editor/viewscontroller.h"

// Reached from the Results panel's button and, through the hook set in the constructor, from the
// album strip.
void KvEditTextureDlg::fileSaveAs()
{
    m_files->saveAs();
}

void KvEditTextureDlg::fileOpen()
{
    m_files->openFile();
}

void KvEditTextureDlg::saveToAlbum()
{
    m_files->saveToAlbum();
}

void KvEditTextureDlg::editCopyToClipboard()
{
    m_files->copyToClipboard();
}

void KvEditTextureDlg::editPasteFromClipboard()
{
    m_files->pasteFromClipboard();
}

// The id is dropped here, so the controller has to find out for itself which layer is now active.
void KvEditTextureDlg::slotActiveImageChanged(int)
{
    m_sources->activeClicked();
}

// The page is ignored: any change of tab recomputes the active layer and marks the result stale,
// the Compare page included even while it is hidden.
void KvEditTextureDlg::adjustTabChanged(QWidget*)
{
    m_session->refreshEditor();
}

void KvEditTextureDlg::viewTabChanged(QWidget*)
{
    m_views->tabChanged();
}

void KvEditTextureDlg::levelTypeChanged(int type)
{
    m_adjustments->setLevelType(type);
}

// Level values are indexed 0 for minimum, 1 for midpoint and 2 for maximum. The slots are declared
// in another order, so the indices here run 0, 2, 1.
void KvEditTextureDlg::levelMinChanged(float value)
{
    m_adjustments->setLevelValue(0, value);
}

void KvEditTextureDlg::levelMaxChanged(float value)
{
    m_adjustments->setLevelValue(2, value);
}

void KvEditTextureDlg::levelMidpointChanged(float value)
{
    m_adjustments->setLevelValue(1, value);
}

void KvEditTextureDlg::slotColorTypeChanged(int type)
{
    m_adjustments->setColorType(type);
}

// The slot names count from 1 and the controller's components from 0, so slotColorChange1 sets
// component 0. The brightness slots below shift in the same way.
void KvEditTextureDlg::slotColorChange1(float value)
{
    m_adjustments->setColorComponent(0, value);
}

void KvEditTextureDlg::slotColorChange2(float value)
{
    m_adjustments->setColorComponent(1, value);
}

void KvEditTextureDlg::slotColorChange3(float value)
{
    m_adjustments->setColorComponent(2, value);
}

void KvEditTextureDlg::slotBrightChange1(float value)
{
    m_adjustments->setBrightComponent(0, value);
}

void KvEditTextureDlg::slotBrightChange2(float value)
{
    m_adjustments->setBrightComponent(1, value);
}

void KvEditTextureDlg::slotBrightChange3(float value)
{
    m_adjustments->setBrightComponent(2, value);
}

void KvEditTextureDlg::slotFlipDirChanged(int id)
{
    m_adjustments->setFlip(id);
}

void KvEditTextureDlg::slotRotStepChanged(int id)
{
    m_adjustments->setRotation(id);
}

void KvEditTextureDlg::selFilterChanged(QTreeWidgetItem* selItem)
{
    m_adjustments->chooseFilter(selItem);
}

// The constructor hands this slot by its text signature to the filters of both lists. A rename or
// a new parameter would still compile but break those connections at run time.
void KvEditTextureDlg::filterParmsChanged()
{
    m_adjustments->filterOptionsChanged();
}

void KvEditTextureDlg::selFilterApply()
{
    m_adjustments->explainFilterApply();
}

// The one slot here that returns a value. The session's filter lists own their filters, so callers
// must not delete what they get.
KvImageFilter* KvEditTextureDlg::getActiveFilterByPos(int filterPos)
{
    return m_adjustments->filterAt(filterPos);
}

// sender() is read here because Qt sets it on the object whose slot is running; the controller
// could not ask for it itself. In a direct call, outside any signal, it is null.
void KvEditTextureDlg::blendTypeChanged()
{
    m_blend->setTypeFromSource(sender());
}

// Shares its name with the slot above, so a connection by member pointer has to pick one with
// qOverload.
void KvEditTextureDlg::blendTypeChanged(int menuId)
{
    m_blend->setType(menuId, sender());
}

void KvEditTextureDlg::blendStrengthChanged(float blendStrength)
{
    m_blend->setStrength(blendStrength);
}

// The parameter is named for strength, but the value sets the start of the blend, and
// blendMaxChanged sets its end. Both pass the sender along, unlike blendStrengthChanged.
void KvEditTextureDlg::blendMinChanged(float blendStrength)
{
    m_blend->setStart(blendStrength, sender());
}

void KvEditTextureDlg::blendMaxChanged(float blendStrength)
{
    m_blend->setEnd(blendStrength, sender());
}

void KvEditTextureDlg::blend0Changed()
{
    m_sources->selectSource(0);
}

void KvEditTextureDlg::blend1Changed()
{
    m_sources->selectSource(1);
}

// Source 0 is the Primary and 1 the Secondary, as in the other paired slots for images.
void KvEditTextureDlg::blend0IconDropped(QWidget* dropSource)
{
    m_sources->iconDropped(0, dropSource);
}

void KvEditTextureDlg::blend1IconDropped(QWidget* dropSource)
{
    m_sources->iconDropped(1, dropSource);
}

void KvEditTextureDlg::blendChannelsSwap()
{
    m_sources->swapLayers();
}

void KvEditTextureDlg::blendPropStrengthChanged()
{
    m_blend->setStrengthFromSource(sender());
}

void KvEditTextureDlg::blendAlignChangedH(int choice)
{
    m_blend->setAlignH(choice, sender());
}

void KvEditTextureDlg::blendAlignChangedV(int choice)
{
    m_blend->setAlignV(choice, sender());
}

void KvEditTextureDlg::rendAlbumDoubleClicked(QListWidgetItem* imageItem)
{
    m_sources->albumEntryActivated(imageItem);
}

// The click position is not passed on; the menu is given only the entry.
void KvEditTextureDlg::rendAlbumContextMenuRequest(QListWidgetItem* imageItem, QPoint)
{
    m_album->showContextMenu(imageItem);
}

// Besides being a slot, this is the first hook the constructor gives the album strip, which calls
// it with the layer index.
void KvEditTextureDlg::rendAlbumSelectedToLayer(int layerId)
{
    m_sources->selectedToLayer(layerId);
}

void KvEditTextureDlg::rendAlbumEditPrefsIconSize()
{
    m_album->editIconSize();
}

void KvEditTextureDlg::rendAlbumEditPrefsRendCnt()
{
    m_album->editRenderCount();
}

void KvEditTextureDlg::rendAlbumEditPrefsRendSize()
{
    m_album->editRenderSize();
}

void KvEditTextureDlg::rendAlbumRemoveImage()
{
    m_album->removeCurrentEntry();
}

void KvEditTextureDlg::resetTabValues()
{
    m_adjustments->resetCurrentTab();
}

void KvEditTextureDlg::resetAll()
{
    m_adjustments->resetAll();
}

void KvEditTextureDlg::zoomIn()
{
    m_views->zoomIn();
}

void KvEditTextureDlg::zoomOut()
{
    m_views->zoomOut();
}

void KvEditTextureDlg::zoomToFit()
{
    m_views->zoomToFit();
}

// buildLayout calls this and its twin once, so both menus are filled before the constructor picks
// an image.
void KvEditTextureDlg::imageMenu0Build()
{
    m_sources->rebuildImageMenu(0);
}

void KvEditTextureDlg::imageMenu1Build()
{
    m_sources->rebuildImageMenu(1);
}

// The constructor calls this directly with its albumIndex when that is 0 or more, so the id has to
// remain an album entry's index.
void KvEditTextureDlg::imageMenu0Changed(int id)
{
    m_sources->chooseAlbumEntry(0, id);
}

void KvEditTextureDlg::imageMenu1Changed(int id)
{
    m_sources->chooseAlbumEntry(1, id);
}

void KvEditTextureDlg::compareMenu0Build()
{
    m_views->compare().rebuildMenu(0);
}

void KvEditTextureDlg::compareMenu1Build()
{
    m_views->compare().rebuildMenu(1);
}

// buildLayout calls this with 0 and its twin with 1, each after its menu is built, so the two
// sides start on different choices.
void KvEditTextureDlg::compareMenu0Changed(int menuId)
{
    m_views->compare().setChoice(0, menuId);
}

void KvEditTextureDlg::compareMenu1Changed(int menuId)
{
    m_views->compare().setChoice(1, menuId);
}

void KvEditTextureDlg::compareTypeChanged(int menuId)
{
    m_views->compare().setType(menuId, sender());
}

// The new value is dropped; the controller learns only that the split moved and has to get the
// position itself.
void KvEditTextureDlg::compareSliderChanged(float)
{
    m_views->compare().splitChanged();
}

void KvEditTextureDlg::compareToggleChanged(bool isOn)
{
    m_views->compare().toggleChanged(isOn);
}

void KvEditTextureDlg::compareToggleClicked()
{
    m_views->compare().toggleClicked();
}

void KvEditTextureDlg::compareSourceSwap()
{
    m_views->compare().followSwap();
}

// The sender goes along so that the controller can tell which object reported the change; a direct
// call would pass null.
void KvEditTextureDlg::renderAlbumListChanged()
{
    m_album->albumChanged(sender());
}
