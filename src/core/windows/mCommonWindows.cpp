#include "core/windows/mCommonWindows.h"

#include "core/HuntERR31.h"

#include <QApplication>
#include <QWidget>

namespace {

// The date pickers that keep the font they were laid out with.
bool keepsOwnFont(const QWidget* frm, const QWidget* control)
{
    const QString form = frm->objectName();
    const QString name = control->objectName();
    if (form == QLatin1String("Form8"))
        return name == QLatin1String("fdDateMin") || name == QLatin1String("fdDateMax");
    if (form == QLatin1String("Form3"))
        return name == QLatin1String("fdLoanStart") || name == QLatin1String("fdLoanEnd");
    return false;
}

} // namespace

namespace mCommon {

bool isLoad(const QString& sFormName)
{
    ErrScope err("mCommon.isLoad(sFormName)", sFormName);
    ERR_LINE;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget* w : windows) {
        if (w->objectName() == sFormName)
            return true;
    }
    return false;
}

void ApplyFontToForm(QWidget* frm)
{
    if (!frm)
        return;
    const QFont font = QApplication::font();
    const QList<QWidget*> controls = frm->findChildren<QWidget*>();
    for (QWidget* control : controls) {
        if (!keepsOwnFont(frm, control))
            control->setFont(font);
    }
}

void ApplyFormFontToControls(QWidget* frm)
{
    if (!frm)
        return;
    const QFont font = frm->font();
    const QList<QWidget*> controls = frm->findChildren<QWidget*>();
    for (QWidget* control : controls)
        control->setFont(font);
}

} // namespace mCommon
