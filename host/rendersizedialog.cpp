// KvRenderSizeDialog: width and height of a test scene render.
#include "host/rendersizedialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

namespace {
// Asks for a width and a height in two spin boxes that one helper builds alike; the caller reads
// renderSize() once exec() has returned Accepted.
QSpinBox* makeSideBox(QWidget* parent, int value, const QString& objectName)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(objectName);
    box->setRange(1, KvRenderSizeDialog::kMaxSide);
    box->setSuffix(QObject::tr(" px"));
    // Set after the range, which clamps it: 20000 becomes 10000 and 0 becomes 1. Before it, the
    // spin box's default maximum of 99 would cut 640 down.
    box->setValue(value);
    return box;
}
} // namespace

KvRenderSizeDialog::KvRenderSizeDialog(QWidget* parent, const QSize& start) : QDialog(parent)
{
    setObjectName(QStringLiteral("KvRenderSizeDialog"));
    setWindowTitle(tr("Render"));
    m_width = makeSideBox(this, start.width(), QStringLiteral("renderWidth"));
    m_height = makeSideBox(this, start.height(), QStringLiteral("renderHeight"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QFormLayout(this);
    layout->addRow(tr("Width:"), m_width);
    layout->addRow(tr("Height:"), m_height);
    layout->addRow(buttons);
}

// Both sides are at least 1, so the size is never empty.
QSize KvRenderSizeDialog::renderSize() const
{
    return {m_width->value(), m_height->value()};
}
