#pragma once
// The windows of the trees as the program shows them: the node properties dialog (NodePropertiesDialog) for
// the main window's commands. install() makes them the program's TreeWindows.

#include "trees/TreeWindows.h"

class QtTreeWindows : public TreeWindows {
public:
    QString showNodeProperties(const QObject* owner, const NodeRequest& request) override;

    static void install();
};
