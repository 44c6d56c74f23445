/*
 * Opens the node properties dialog for callers that know only TreeWindows and pass a plain QObject
 * as owner.
 */
#include "trees/windows/QtTreeWindows.h"

#include "core/windows/WindowParts.h"
#include "trees/windows/NodePropertiesDialog.h"

#include <QApplication>
#include <QWidget>

namespace {

// The owner of a dialog: the given window, else the main window.
QWidget* ownerWindow(const QObject* owner)
{
    if (auto* w = qobject_cast<QWidget*>(const_cast<QObject*>(owner)))
        return w;
    if (QWidget* main = WindowParts::mainWindow())
        return main;
    // May be null, which leaves the dialog without a parent.
    return QApplication::activeWindow();
}

} // namespace

QString QtTreeWindows::showNodeProperties(const QObject* owner, const NodeRequest& request)
{
    return NodePropertiesDialog::ShowModal(request.mode, request.ID, request.FromProperties, request.FromDiskList,
                                           ownerWindow(owner));
}

void QtTreeWindows::install()
{
    // Static, so the pointer given to TreeWindows stays valid after install() returns.
    static QtTreeWindows windows;
    TreeWindows::install(&windows);
}
