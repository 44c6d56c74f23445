#include "core/windows/CommonWindows.h"

#include "base/ErrorHandling.h"

#include <QApplication>
#include <QHeaderView>
#include <QTreeView>
#include <QWidget>

namespace {

// The date pickers that keep the font they were laid out with.
bool keepsOwnFont(const QWidget* frm, const QWidget* control)
{
    const QString form = frm->objectName();
    const QString name = control->objectName();
    if (form == QLatin1String("SearchWindow"))
        return name == QLatin1String("fdDateMin") || name == QLatin1String("fdDateMax");
    if (form == QLatin1String("PropertiesDialog"))
        return name == QLatin1String("fdLoanStart") || name == QLatin1String("fdLoanEnd");
    return false;
}

// Gives the controls below parent the font; a date picker that keeps its own keeps it for
// its parts as well.
void applyFont(const QWidget* frm, QWidget* parent, const QFont& font)
{
    const QList<QWidget*> controls = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* control : controls) {
        if (keepsOwnFont(frm, control))
            continue;
        control->setFont(font);
        applyFont(frm, control, font);
    }
}

} // namespace

namespace Common {

bool isLoad(const QString& sFormName)
{
    ErrScope err("Common.isLoad(sFormName)", sFormName);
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
    applyFont(frm, frm, QApplication::font());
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

void ShowWholeTreeNames(QTreeView* tree)
{
    QHeaderView* header = tree->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
}

} // namespace Common
