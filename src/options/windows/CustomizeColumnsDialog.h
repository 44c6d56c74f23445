#pragma once
// The Customize columns dialog of one list (the main window's file list or disk list, or the
// search window's result list): which columns are shown, in which order and how wide. It
// edits a working copy (Options::ColumnCustomizer); OK lays the list's columns out from it.

#include "lists/windows/ListHeader.h"
#include "options/ColumnCustomizer.h"

#include <QDialog>
#include <QPointer>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class CustomizeColumnsDialog : public QDialog {
    Q_OBJECT
public:
    // target: the columns of the list; pLV: 1 file list, 2 disk list, 8 search results.
    CustomizeColumnsDialog(Lists::ListHeader* target, qint16 pLV, QWidget* parent = nullptr);

    QTreeWidget* lvColumns;
    QPushButton* bnUp;
    QPushButton* bnDown;
    QPushButton* bnDefault;
    QPushButton* bnOK;
    QPushButton* bnCancel;
    QLabel* Label1;
    QLineEdit* fdWidth;

    const Options::ColumnCustomizer* customizer() const { return m_rows ? &*m_rows : nullptr; }

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadWindow();
    void PrepareColumnList();
    void showRows();
    void selectColumn(QTreeWidgetItem* item);
    void toggleColumn(QTreeWidgetItem* item, int column);
    void widthTyped(const QString& text);
    void applyWidth();
    void moveColumnUp();
    void moveColumnDown();
    void restoreDefaultColumns();
    void confirm();
    void cancelDialog();

    QPointer<Lists::ListHeader> m_target;
    qint16 m_pLV;
    std::optional<Options::ColumnCustomizer> m_rows;
    bool m_showing = false;
};
