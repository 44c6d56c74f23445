#pragma once
// The main window's look as the preferences set it (MainFormLook): installed by the main
// window while it exists.

#include "options/MainFormLook.h"

#include <QObject>

class MainWindow;

class MainWindowLook : public QObject, public MainFormLook {
    Q_OBJECT
public:
    explicit MainWindowLook(MainWindow* window);
    ~MainWindowLook() override;

    void applyListPreferences() override;
    void applySkin(bool skinned) override;
    void setToolbarTheme(qint32 commandBars, qint32 panes) override;
    void setToolTips(bool shown) override;
    void setLargeToolbarIcons(bool large) override;
    void setToolbarsLocked(bool locked) override;
    void setPaneShown(int id, bool shown) override;
    void setStatusBarVisible(bool visible) override;
    bool toolbarVisible(int n) const override;
    void setToolbarVisible(int n, bool visible) override;
    QFont fileListFont() const override;
    void relayout() override;

private:
    MainWindow* m_window;
};
