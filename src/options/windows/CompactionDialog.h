#pragma once
// The compaction dialog: the catalog is closed while it is open; Compact database compacts
// the file at CatalogPath (CatalogMaintenance::CompactDB, without a backup) and closes on success.

#include <QDialog>

class QLabel;
class QPushButton;

class CompactionDialog : public QDialog {
    Q_OBJECT
public:
    explicit CompactionDialog(QWidget* parent = nullptr);

    QLabel* picExclamation;
    QLabel* Label1;
    QPushButton* bnCompact;
    QPushButton* bnCancel;

    void done(int result) override;

private:
    void loadWindow();
    void compactNow();
    void cancelDialog();
};
