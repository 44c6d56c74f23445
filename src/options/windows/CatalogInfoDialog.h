#pragma once
// The catalog information window: the catalog's path, the size of its file and the free space
// of the drive that holds it, computed once when it loads.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CatalogInfoDialog : public QDialog {
    Q_OBJECT
public:
    explicit CatalogInfoDialog(QWidget* parent = nullptr);

    QLabel* picInfo;
    QLabel* lbLocation;
    QPlainTextEdit* fdLocation;
    QLabel* lbSize;
    QLineEdit* fdSize;
    QLabel* lblDiskFreeSpace;
    QLineEdit* fdDiskFreeSpace;
    QPushButton* bnOK;

    void done(int result) override;

private:
    void loadWindow();
    void confirm();
};
