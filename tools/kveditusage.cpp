// kvedit's --help text: the layer options come from the adjustments.
#include "editing/adjustmentoptions.h"
#include "editing/editorstate.h"
#include "tools/kveditoptions.h"

// Builds the whole --help text as one QString, joined from four literals and the text of
// adjustmentUsage(). Choice lists come from the same tables the rest of the editor can use, and
// blend defaults are read from a fresh KvBlendSettings, so those parts follow the code when a
// table or default changes. The other defaults, such as 16384 or 95, are typed into the literals
// and have to be edited by hand. Nothing is printed here; the caller gets the text. The order of
// the pieces matters, since the first literal ends with the heading that the adjustment lines
// belong under.
QString editUsage()
{
    // Never changed after construction, so each field still holds the default that the struct
    // gives it. Those values fill the brackets after --blend, --strength, --start, --end,
    // --align-h and --align-v; a new default in KvBlendSettings shows up in the help without an
    // edit here.
    const KvBlendSettings blend;
    // Turns a setting's id into the word typed on the command line, so that a default reads in the
    // same spelling as the choices listed beside it. The id has to be one the table holds, because
    // the entry found is used at once.
    const auto name = [](KvChoiceTable table, int id) {
        // QLatin1String only points at the characters and does not copy them. That is enough here,
        // as the arg() calls copy the name into the text while the table's string is still there.
        return QLatin1String(table.byId(id)->cliName);
    };
    // Each arg() binds to the literal right before it, not to the joined text, so numbering starts
    // again at %1 in each piece and percent signs in adjustmentUsage() are left alone. In the
    // blend piece the two strings fill %1 and %2 in one call, then each double takes the lowest
    // marker left: strength %3, start %4, end %5. Moving one of those calls would put a value
    // beside the wrong option. The doubles print in short form, so 1.0 reads "1" and 0.5 reads
    // "0.5".
    return QStringLiteral(
               "Usage: kvedit --primary FILE [LAYER OPTIONS] [--secondary FILE [LAYER OPTIONS]]\n"
               "              [--active %1] [BLEND OPTIONS] [--keep-alpha] --output FILE\n"
               "              [--allow-incomplete] [--no-auto-orient] [--quality Q]\n"
               "              [--compression N|none|lzw|deflate]\n"
               "              [--look FILE] [--save-look FILE]\n"
               "              [--frames LIST] [--jobs N] [--skip-existing] [--ocio-config FILE]\n"
               "\n"
               "Loads one or two images into the editor's layers, applies the settings given,\n"
               "composes the result as the Render Editor shows it and writes it to FILE\n"
               "(the format follows the file extension). An EXR or Radiance HDR input is read\n"
               "as float and mapped to 8 bits by --exposure, --display-gamma and --view.\n"
               "\n"
               "LAYER OPTIONS (they apply to the layer named before them):\n")
               .arg(choiceNames(kLayerChoices))
        + adjustmentUsage()
        + QStringLiteral(
              "A layer given no option is shown as loaded; any option runs its whole chain.\n"
              "\n"
              "BLEND OPTIONS:\n"
              "  --blend %1   (%2)\n"
              "  --strength S (%3)   --start S (%4)   --end E (%5)\n")
              .arg(choiceNames(kBlendTypeChoices), name(kBlendTypeChoices, blend.type))
              .arg(double(blend.strength))
              .arg(double(blend.start))
              .arg(double(blend.end))
        + QStringLiteral(
              "  --align-h %1 (%2)   --align-v %3 (%4)\n"
              "\n"
              "  --active %5   the layer shown with blend none (%6)\n"
              "  --keep-alpha   write the result before its alpha is switched off\n"
              "  --max-pixels N refuse an input wider or higher than N pixels (16384)\n"
              "  --quality Q    JPEG and WebP quality, 0 to 100 (95)\n"
              "  --compression N|none|lzw|deflate\n"
              "                 PNG: 0 (stored, fastest) to 9 (smallest) (4);\n"
              "                 TIFF: none, lzw or deflate (deflate)\n"
              "  --allow-incomplete  read a cut-short input as far as it goes (by default a\n"
              "                 file that ends early is refused as unreadable)\n"
              "  --no-auto-orient    the pixels as stored (by default a JPEG is turned as\n"
              "                 its EXIF orientation says)\n"
              "  --threads N    threads for the pixel work of each image (default:\n"
              "                 KV_THREADS, else one per core, shared out among the\n"
              "                 --jobs); the same result for any number\n"
              "  --ocio-config FILE  the OpenColorIO config of the ocio: views (default:\n"
              "                 $OCIO)\n"
              "  --list-layers FILE  print the layers and channels of an EXR or Radiance\n"
              "                 HDR file, and nothing else\n"
              "  --help         show this text\n")
              .arg(choiceNames(kBlendAlignHChoices), name(kBlendAlignHChoices, blend.alignH),
                   choiceNames(kBlendAlignVChoices), name(kBlendAlignVChoices, blend.alignV),
                   choiceNames(kLayerChoices), name(kLayerChoices, PrimaryLayer))
        // No arg() below: "%04d" is text here.
        + QStringLiteral(
               "\n"
               "LOOKS (the Render Editor's \"Save Look\" writes them; JSON, no image names):\n"
               "  --look FILE        every setting of both layers and the blend from FILE;\n"
               "                     options after it change it further, layer by layer\n"
               "                     (--look grade.json --primary a.png --gamma 1.2)\n"
               "  --save-look FILE   write the settings this command line gives as a look;\n"
               "                     without --output nothing is read or processed\n"
               "\n"
               "SEQUENCES: a run of # in a file name (render.####.png) or a printf field\n"
               "(render.%04d.png) is the frame number, padded with zeros to that many digits.\n"
               "The Primary, the Secondary and the output may each be a sequence or one file\n"
               "(a still Secondary over a sequence); when an input is a sequence, so is the\n"
               "output.\n"
               "  --frames LIST    the frames: 1-240, 1-240x2 (every second frame) or 1,5,9-12\n"
               "                   (default: the frames of the input sequence found on disk)\n"
               "  --jobs N         frames done at once (default: one per core); each frame's\n"
               "                   result is the same as a run of its own\n"
               "  --skip-existing  leave frames whose output is already a whole image of the\n"
               "                   result's size, so a stopped run can go on\n"
               "Progress goes to stderr: a bar on a terminal, else one line per frame; a summary\n"
               "ends the run. A frame that fails (a missing input frame) leaves no output and the\n"
               "other frames go on.\n"
               "\n"
               "Exit status: 0 success, 2 bad usage or value (a look that cannot be read\n"
               "included), 3 unreadable input, 4 failed write; for a sequence, 0 only when every\n"
               "frame succeeded, else the first failed frame's.\n");
}
