#pragma once
// The main window: trees, disk list and disk contents in docking panes.

#include <QMainWindow>

class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);
};
