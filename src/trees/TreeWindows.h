#pragma once
// The windows of the trees as the main window's commands open them: the node properties
// dialog (NodePropertiesDialog) for a new or an existing node of the tree the main window shows. The window
// layer installs the real windows while the program runs; tests install a stand-in that
// records what was asked. Without one nothing is shown.

#include "base/Installable.h"

#include <QString>
#include <QtGlobal>

class QObject;

class TreeWindows : public Installable<TreeWindows> {
public:
    virtual ~TreeWindows() = default;

    // What the opener of the node properties dialog sets before showing it.
    struct NodeRequest {
        qint16 mode = 0; // TreeMode of the node
        qint32 ID = -1;  // the node's row; -1 a new node, 0 the root
        bool FromProperties = false;
        bool FromDiskList = false; // opened for a group row of the main disk list
    };

    // Shows the node properties dialog modally over owner (the main window when null) and
    // returns, once it has closed, the node's name: as saved after OK, as loaded otherwise.
    virtual QString showNodeProperties(const QObject* owner, const NodeRequest& request) = 0;
};
