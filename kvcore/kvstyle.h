// KvStyle: the host's application style, a proxy over Fusion. Adds the
// host's custom pixel metrics, its custom standard icons and the icons of
// actions by object name.
#pragma once

#include <QHash>
#include <QIcon>
#include <QProxyStyle>
#include <QString>

class KvStyle : public QProxyStyle
{
    Q_OBJECT

public:
    enum CustomPixelMetric {
        PM_KvViewSpacing = PM_CustomBase + 0, // margin and spacing inside view pages
        PM_KvSliderHeight = PM_CustomBase + 1, // height of a slider row
        PM_KvButtonMinWidth = PM_CustomBase + 2, // minimum width of a dialog text button
    };
    enum CustomStandardPixmap {
        SP_KvWhatsThis = SP_CustomBase + 5,
        SP_KvAlbum = SP_CustomBase + 158,
        SP_KvOpen = SP_CustomBase + 159,
        SP_KvSave = SP_CustomBase + 160,
        SP_KvCopy = SP_CustomBase + 162,
        SP_KvPaste = SP_CustomBase + 163,
    };

    KvStyle();

    // The icon of the action named `objectName`; a null icon when the style
    // has none for it.
    QIcon getActionIcon(const QString& objectName) const;
    // Gives (or replaces) the icon of an action name.
    void setActionIcon(const QString& objectName, const QIcon& icon);

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QIcon standardIcon(StandardPixmap pixmap, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    QPixmap standardPixmap(StandardPixmap pixmap, const QStyleOption* option = nullptr,
                           const QWidget* widget = nullptr) const override;

    // True for the custom standard icons this style draws.
    static bool isCustomIcon(unsigned pixmap);

private:
    QHash<QString, QIcon> m_actionIcons;
};
