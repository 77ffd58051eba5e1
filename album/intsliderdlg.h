// A small modal dialog holding one integer slider with Cancel and Accept;
// it serves the album's three preferences.
#pragma once

#include <QDialog>

class KvIntSlider;
struct KvAlbumIntPreference;

class KvIntSliderDlg : public QDialog
{
    Q_OBJECT
public:
    KvIntSliderDlg(QWidget* parent, int min, int max, int sensitivity, Qt::WindowFlags flags);

    // `text` is translated in this class's context.
    void setSliderWhatsThis(const QString& text);
    KvIntSlider* getSlider() const { return slider; }

    // Runs the dialog of one album preference from its table row, starting at
    // `value`; true when it was accepted, and `value` then holds the slider's.
    static bool runPreference(QWidget* parent, const KvAlbumIntPreference& pref, int& value);

private:
    QWidget* buildButtonStrip();

    int minValue = 0;
    int maxValue = 0;
    int sensitivity = 1;
    KvIntSlider* slider = nullptr;
};
