#pragma once
// The catalog statistics window: for every kind of disk, the number of disks and the folders,
// files and data they hold, then a bold total row. Reads the catalog once, when it loads.

#include <QDialog>

class QPushButton;
class QTreeWidget;

class StatisticsDialog : public QDialog {
    Q_OBJECT
public:
    explicit StatisticsDialog(QWidget* parent = nullptr);

    QTreeWidget* ListView1;
    QPushButton* bnOK;

    void done(int result) override;

private:
    void loadWindow();
    void confirm();
};
