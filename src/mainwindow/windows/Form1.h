#pragma once
// The main window: trees, disk list and disk contents in docking panes.

#include "mainwindow/MainFormFrame.h"

#include <QMainWindow>

class QSystemTrayIcon;

class Form1 : public QMainWindow, public MainFormFrame {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    // The program's icon in the notification area, created on first use.
    QSystemTrayIcon* trayIcon();

    // MainFormFrame
    bool trayAvailable() const override;
    void hideMainForm() override;
    void showMainForm() override;
    bool mainFormVisible() const override;
    void setMainFormState(qint16 state) override;
    void removeTrayIcon() override;
    void activateMainForm() override;

private:
    QSystemTrayIcon* m_trayIcon = nullptr;
};
