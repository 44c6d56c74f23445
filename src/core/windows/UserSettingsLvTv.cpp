#include "core/windows/UserSettingsLvTv.h"

#include "base/ErrorHandling.h"
#include "core/LvTvPreferences.h"
#include "core/UserSettings.h"

#include <QAbstractItemView>
#include <QTreeView>
#include <QWidget>

namespace UserSettings {

void ApplyPreferencesToLvTv(QWidget* frm, bool diskMode)
{
    if (!frm)
        return;
    const QString name = frm->objectName();
    ErrScope err("UserSettings.ApplyPreferencesToLvTv(frm)", name);
    ERR_LINE;
    const std::vector<LvTvControl> controls = LvTvControls(name, diskMode);
    QFont font;
    if (!FontNamePref.isEmpty()) {
        font.setFamily(FontNamePref);
        font.setItalic(FontItalicPref);
        font.setBold(FontBoldPref);
        font.setStrikeOut(FontStrikethruPref);
        font.setUnderline(FontUnderlinePref);
        if (FontSizePref > 0)
            font.setPointSizeF(FontSizePref);
    }
    const int side = LvTvIconSide(LvTvLargeIconsPref);
    for (const LvTvControl& control : controls) {
        auto* widget = frm->findChild<QWidget*>(control.name);
        if (!widget)
            continue;
        ERR_LINE;
        if (!FontNamePref.isEmpty()) {
            // The rows and column headers are drawn by the views inside the control, which keep
            // a font of their own once the window has given its font to each of its controls.
            widget->setFont(font);
            for (QWidget* part : widget->findChildren<QWidget*>())
                part->setFont(font);
        }
        if (control.icons == LvTvIcons::Own)
            continue;
        // A list with several view modes takes the size through its own setSmallIconSide, which
        // keeps the big pictures of its icon view; without one, in its report view.
        if (auto* view = qobject_cast<QAbstractItemView*>(widget))
            view->setIconSize(QSize(side, side));
        else if (widget->metaObject()->indexOfMethod("setSmallIconSide(int)") >= 0)
            QMetaObject::invokeMethod(widget, "setSmallIconSide", Q_ARG(int, side));
        else
            for (QTreeView* report : widget->findChildren<QTreeView*>())
                report->setIconSize(QSize(side, side));
    }
}

} // namespace UserSettings
