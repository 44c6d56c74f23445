#include "mainwindow/windows/Form1.h"

#include "core/AppInfo.h"

Form1::Form1(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(AppInfo::AppTitle);
    resize(900, 600);
}
