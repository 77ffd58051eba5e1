// KvImageSaveOptionsDialog: three controls over the image manager's options.
#include "host/imagesaveoptionsdialog.h"

#include "kvcore/kvactionmgr.h"
#include "kvcore/kvimagemgr.h"
#include "kvcore/kvmainwindow.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QMenu>
#include <QMessageBox>
#include <QSpinBox>

#include <iterator>

namespace {

// The range must be set before the value: a new QSpinBox goes from 0 to 99, so a quality of 100
// set first would be cut to 99.
QSpinBox* makeSpinBox(QWidget* parent, const char* name, int max, int value)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(0, max);
    box->setValue(value);
    return box;
}

} // namespace

// `mgr` must not be null and must outlive the dialog, which does not own it. The controls start
// from a copy of its options, and nothing goes back to it before accept().
KvImageSaveOptionsDialog::KvImageSaveOptionsDialog(KvImageMgr* mgr, QWidget* parent)
    : QDialog(parent), m_mgr(mgr)
{
    setObjectName(QStringLiteral("KvImageSaveOptionsDialog"));
    setWindowTitle(tr("Image Save Options"));
    const KvImageWriteOptions options = mgr->writeOptions();

    auto* form = new QFormLayout(this);
    m_quality = makeSpinBox(this, "KvSaveQuality", kImageQualityMax, options.quality);
    m_quality->setToolTip(tr("0 is the smallest file, 100 the best picture"));
    form->addRow(tr("JPEG and WebP quality:"), m_quality);
    m_pngCompression = makeSpinBox(this, "KvPngCompression", kPngCompressionMax,
                                   options.pngCompression);
    m_pngCompression->setToolTip(
        tr("0 stores the pixels as they are (fastest), 9 is the smallest file; "
           "the picture is the same at every level"));
    form->addRow(tr("PNG compression:"), m_pngCompression);
    m_tiffCompression = new QComboBox(this);
    m_tiffCompression->setObjectName(QStringLiteral("KvTiffCompression"));
    // The entries follow the order of kTiffCompressionNames and their index is cast to and from
    // the Tiff enum, so the names and the enum must keep the same order.
    for (const char* name : kTiffCompressionNames)
        m_tiffCompression->addItem(QString::fromLatin1(name).toUpper());
    // The names in capitals suit abbreviations; these two are words, so they get a translated text
    // instead. Only the text changes, not the position.
    m_tiffCompression->setItemText(int(KvImageWriteOptions::Tiff::Deflate), tr("Deflate"));
    m_tiffCompression->setItemText(int(KvImageWriteOptions::Tiff::None), tr("None"));
    m_tiffCompression->setCurrentIndex(int(options.tiffCompression));
    form->addRow(tr("TIFF compression:"), m_tiffCompression);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

// Runs on OK and hands all three values to the manager in one call. Cancel goes to reject(), which
// leaves the manager's options alone.
void KvImageSaveOptionsDialog::accept()
{
    KvImageWriteOptions options;
    options.quality = m_quality->value();
    options.pngCompression = m_pngCompression->value();
    options.tiffCompression = KvImageWriteOptions::Tiff(m_tiffCompression->currentIndex());
    if (!m_mgr->setWriteOptions(options)) {
        QMessageBox::warning(
            this, windowTitle(),
            tr("The options cannot be kept: the settings file cannot be written."));
        // Returning without QDialog::accept() keeps the dialog open with the user's values, to try
        // again or cancel.
        return;
    }
    QDialog::accept();
}

void KvImageSaveOptionsDialog::addToMenu(KvMainWindow* window, KvImageMgr* mgr)
{
    // Without a window, its action manager or an image manager there is no menu item, and the
    // caller is not told.
    if (!window || !window->getActionMgr() || !mgr)
        return;
    QMenu* menu = window->getActionMgr()->findMenu(tr("&File"), true);
    if (!menu)
        return;
    auto* action = new QAction(tr("Image Save Options..."), menu);
    action->setObjectName(QStringLiteral("KvHostImageSaveOptionsAction"));
    action->setStatusTip(tr("JPEG and WebP quality, PNG and TIFF compression of the files the "
                            "host saves"));
    // The window is the connection's context, so the connection ends with it. `mgr` is held as a
    // plain pointer and must live as long as the item can be triggered. Each use builds a new
    // dialog, so it opens with the options as they are then.
    QObject::connect(action, &QAction::triggered, window, [window, mgr] {
        KvImageSaveOptionsDialog dialog(mgr, window);
        dialog.exec();
    });
    menu->addAction(action);
}
