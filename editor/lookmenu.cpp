// The Look menu's three commands.
#include "editor/lookmenu.h"

#include "editing/editorstate.h"
#include "editing/lookcommand.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvdisplayview.h"
#include "kvcore/kvmainwindow.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Save Look and Load Look share this list; ";;" separates one filter from the next.
const char* const kLookFilter = "Looks (*.json);;All files (*)";

// kvedit beside the running program when it is there, else by name.
QString kveditProgram()
{
    // A folder or a file without the execute permission does not count, so the bare name is used
    // then, and the shell that runs the command looks it up on its search path.
    const QFileInfo beside(QCoreApplication::applicationDirPath() + QStringLiteral("/kvedit"));
    return beside.isFile() && beside.isExecutable() ? beside.absoluteFilePath()
                                                    : QStringLiteral("kvedit");
}

// Null when there is no host application, so callers must test it; saving and loading a look then
// end without a message.
KvMainWindow* hostWindow()
{
    return kvApp ? kvApp->getInterface() : nullptr;
}

} // namespace

// The editor owns this object and the bar owns the button through Qt's parent links, so nothing is
// deleted by hand.
KvLookMenu::KvLookMenu(QWidget* editor, QWidget* bar, Hooks hooks)
    : QObject(editor), m_editor(editor), m_hooks(std::move(hooks))
{
    m_button = new QPushButton(QStringLiteral("Look"), bar);
    m_button->setObjectName(QStringLiteral("cmdLook"));
    // In a dialog a push button is auto-default, and Enter could then open this menu.
    m_button->setAutoDefault(false);
    m_button->setWhatsThis(
        tr("<b>Look:</b><br>Saves the settings of both layers and the blend as a look, loads "
           "a look into the editor, or copies the kvedit command line that gives this result "
           "from the images' files, for a whole shot."));
    // setMenu() does not take ownership, so the menu is made a child of the button to go away with
    // it.
    auto* menu = new QMenu(m_button);
    menu->addAction(QStringLiteral("Save Look…"), this, &KvLookMenu::saveLook);
    menu->addAction(QStringLiteral("Load Look…"), this, &KvLookMenu::loadLook);
    menu->addAction(QStringLiteral("Copy as kvedit Command"), this, &KvLookMenu::copyKveditCommand);
    m_button->setMenu(menu);
}

// After a save or load this is the full path of that look, not just its folder; before the first
// one it is the home folder.
QString KvLookMenu::lookFolder() const
{
    return m_lastFile.isEmpty() ? QDir::homePath() : m_lastFile;
}

void KvLookMenu::showError(const QString& title, const QString& text) const
{
    QMessageBox::warning(m_editor, title, text, QMessageBox::Ok);
}

void KvLookMenu::saveLook()
{
    KvMainWindow* host = hostWindow();
    QString file;
    if (!host
        || !host->doFileDialog(false, file, m_editor, lookFolder(), QStringLiteral("Save Look"),
                               QLatin1String(kLookFilter)))
        return;
    // Only a name without a suffix is completed: "shot" becomes "shot.json", while "shot.v2"
    // already has the suffix "v2" and stays as it is.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".json");
    // This has to follow the suffix step, so that the check is made on the name that will really
    // be written and not on the one typed.
    if (!host->checkExistingFile(file))
        return;
    QString error;
    // The look is taken only now, once the dialogs are done. A failed write returns before
    // m_lastFile changes, so the next dialog still starts at the last look that worked.
    if (!writeLookFile(file, m_hooks.currentLook(), error)) {
        showError(QStringLiteral("Save Look"), error);
        return;
    }
    m_lastFile = file;
}

void KvLookMenu::loadLook()
{
    KvMainWindow* host = hostWindow();
    QString file;
    if (!host
        || !host->doFileDialog(true, file, m_editor, lookFolder(), QStringLiteral("Load Look"),
                               QLatin1String(kLookFilter)))
        return;
    // The file is read into a local look, so a failed read returns before the applyLook hook and
    // leaves the editor's settings alone.
    KvLook look;
    QString error;
    if (!readLookFile(file, look, error)) {
        showError(QStringLiteral("Load Look"), error);
        return;
    }
    m_lastFile = file;
    m_hooks.applyLook(look);
}

// Works in three steps: checks that each layer the result needs has an image and an existing file,
// turns the look into arguments, then adds the OpenColorIO config if a layer's view uses one. The
// first layer to fail sets the error.
QString KvLookMenu::kveditCommand(QString& error) const
{
    const KvLook look = m_hooks.currentLook();
    // The Secondary counts only where the result shows it.
    const bool needsSecondary = look.blend.type != BlendNone || look.activeLayer == SecondaryLayer;
    // Indexed by layer number. The Primary is checked even when the Secondary is the active layer;
    // a Secondary that is not needed keeps an empty name, which is passed on as such.
    QString files[2];
    for (int layer : {PrimaryLayer, SecondaryLayer}) {
        if (layer == SecondaryLayer && !needsSecondary)
            continue;
        const QString name = layer == PrimaryLayer ? QStringLiteral("Primary")
                                                   : QStringLiteral("Secondary");
        if (!m_hooks.layerHasImage(layer)) {
            error = QStringLiteral("There is no %1 image.").arg(name);
            return QString();
        }
        files[layer] = m_hooks.layerFile(layer);
        // The file may have been moved or deleted since the image was loaded, so its existence is
        // tested each time a command is built.
        if (files[layer].isEmpty() || !QFileInfo::exists(files[layer])) {
            error = QStringLiteral("The %1 image has no file that kvedit could read: load it "
                                   "from the album again.")
                        .arg(name);
            return QString();
        }
    }
    QStringList args = lookCommandArguments(look, files[PrimaryLayer], files[SecondaryLayer],
                                            QStringLiteral("result.png"));
    // An OpenColorIO view reads the config the host's preference names;
    // without one kvedit takes $OCIO, as the editor did.
    const QString ocioConfig = kvApp ? kvApp->getDisplayView()->ocioConfigPath() : QString();
    // A look may lack a layer; an absent one uses no config.
    const auto usesOcio = [](const std::optional<KvLookLayer>& layer) {
        return layer && layer->settings.source.view.startsWith(QLatin1String("ocio:"));
    };
    if (!ocioConfig.isEmpty() && (usesOcio(look.primary) || usesOcio(look.secondary))) {
        // Relies on the arguments ending with the output pair. With 8 arguments the index is 6;
        // the path goes in there first, and the option inserted at the same index pushes it to 7,
        // so the option comes directly before its path.
        const int output = args.size() - 2; // before "--output result.png"
        args.insert(output, ocioConfig);
        args.insert(output, QStringLiteral("--ocio-config"));
    }
    return shellCommandLine(QStringList{kveditProgram()} + args);
}

void KvLookMenu::copyKveditCommand()
{
    QString error;
    const QString command = kveditCommand(error);
    // An empty command is the sign of failure, and the clipboard then keeps what it held.
    if (command.isEmpty()) {
        showError(QStringLiteral("Copy as kvedit Command"), error);
        return;
    }
    QGuiApplication::clipboard()->setText(command);
}
