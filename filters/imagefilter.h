// KvImageFilter: base of the image filters. A filter maps one 32-bit image to
// another, builds its own options panel (through the builder that the filter
// panels library installs, filterpanelbuilder.h) and signals every change of
// its options.
#pragma once

#include <QObject>
#include <QString>

class QImage;
class QWidget;

class KvImageFilter : public QObject
{
    Q_OBJECT
public:
    // Made without a Qt parent: the filter list that holds it owns it.
    explicit KvImageFilter(const QString& name);
    ~KvImageFilter() override;

    virtual QString getName() const;
    // Builds a new panel on every call; the caller owns it.
    virtual QWidget* getOptionsWidget(QWidget* parent);
    // The base leaves dst untouched. option is passed on and read by no filter.
    // src may be dst: the edit layer passes its image as both, and a filter
    // given one image that no other holds may overwrite it in place.
    virtual void applyFilter(const QImage* src, QImage* dst, int option);
    // The default panel: "(no options)"; null while no panels are installed.
    virtual QWidget* buildOptionsWidget(QWidget* parent);

    // Grows with every change of the filter's options (each parmsChanged()
    // and each plain setter), so a layer can tell whether its last result
    // still stands.
    quint64 optionsRevision() const { return m_optionsRevision; }

signals:
    void parmsChanged();

protected:
    void noteOptionsChanged() { ++m_optionsRevision; }

    const QString name;

private:
    quint64 m_optionsRevision = 0;
};
