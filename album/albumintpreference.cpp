// The table of the album's integer preferences.
#include "album/albumintpreference.h"

#include <QtGlobal>

namespace {

// Describes each integer preference in one row of constant data, which the two accessors below
// hand out by reference. A row is found by using its KvAlbumIntPref value as the array index, so
// the rows must stand in the enum's order. The numbers in a row are default, minimum, maximum and
// step: for the icon size, bound() turns 10 into 24 and 500 into 400. QT_TRANSLATE_NOOP only marks
// a text for translation; whoever shows it has to translate it.
const std::array<KvAlbumIntPreference, 3> kPreferences{{
    {KvAlbumIntPref::IconSize, "IconSizeX", "IconSizeY", 91, 24, 400, 1, "Set Icon Size",
     "Icon pixel size:",
     QT_TRANSLATE_NOOP("KvIntSliderDlg",
                       "<b>Set Icon Size:</b><br>Drag the slider or enter a number to set the "
                       "display size for the thumbnail icons.<br><br>The standard thumbnail icon "
                       "size is 91 pixels."),
     "Icon Size...", "Modify the thumbnail icon size", "RenderAlbumIconSizeAction",
     "KvRendAlbumPrefsIconSizeAction"},
    {KvAlbumIntPref::RenderCount, "MaxImages", nullptr, 10, 0, 30, 1, "Render Limits",
     "Maximum Renders:",
     QT_TRANSLATE_NOOP("KvIntSliderDlg",
                       "<b>Maximum Renders:</b><br>Drag the slider or enter a number to change "
                       "the maximum number of renders to be maintained in the Album.<br><br>Once "
                       "the maximum has been reached, each new render will remove the oldest "
                       "image to make room for the new render."),
     "Number of Renders...", "Modify the maximum number fo renders to track",
     "RenderAlbumRenderNumberAction", "KvRendAlbumPrefsRendCntAction"},
    {KvAlbumIntPref::RenderSize, "MaxDimX", nullptr, 2048, 0, 10000, 100,
     "Maximum Render Dimensions", "Maximum Image Pixel Dimensions:",
     QT_TRANSLATE_NOOP(
         "KvIntSliderDlg",
         "<b>Maximum Image Pixel Dimensions:</b><br>Drag the slider or enter a number to "
         "set the maximum image size to be captured.<br><br>Setting this will limit the "
         "size of renders that are captured by the Album. The Album maintains the images "
         "in memory in an OS-independent graphics system, and these images can consume a "
         "fair amount of memory for large renders. Especially as the Album will usually be "
         "tracking multiple images.<br><br>The default setting is to only keep images up "
         "to maximum dimensions of 2048 x 2048, as this provides fairly responsive results "
         "in the Editor.<br><br>Adjust this setting to suit your available hardware and "
         "rendering requirements."),
     "Maximum Render Size...", "Modify the maximum render size to capture",
     "RenderAlbumMaxRenderSizeAction", "KvRendAlbumPrefsRendSizeAction"},
}};

} // namespace

const std::array<KvAlbumIntPreference, 3>& kvAlbumIntPreferences()
{
    // The table has static storage, so callers may hold on to the reference and to the texts in
    // it.
    return kPreferences;
}

const KvAlbumIntPreference& kvAlbumIntPreference(KvAlbumIntPref id)
{
    // RenderSize has the value 2 and so gives the third row. at() checks the index: a value cast
    // from outside the enum throws std::out_of_range instead of reading past the table.
    return kPreferences.at(static_cast<size_t>(id));
}
