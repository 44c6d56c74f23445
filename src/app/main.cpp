// The program's entry point: fills the interface texts, installs the real dialogs, hands
// over to an instance that already runs, and shows the main window.

#include "catalog/mMain.h"
#include "catalog/mPrevInstance.h"
#include "core/AppInfo.h"
#include "core/mLanguageEng.h"
#include "core/windows/Form11.h"
#include "core/windows/QtPrompts.h"
#include "mainwindow/windows/Form1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(AppInfo::AppTitle);
    QCoreApplication::setApplicationName(AppInfo::AppTitle);
    QCoreApplication::setApplicationVersion(AppInfo::versionText());

    mLanguageEng::lngEng();
    mLanguageEng::lngEng2();

    QtPrompts prompts;
    QtFileDialogs fileDialogs;
    Prompts::setPresenter(&prompts);
    FileDialogs::setPresenter(&fileDialogs);
    Form11::installReportPresenter();

    if (mPrevInstance::PrevInstance()) {
        mPrevInstance::ShowPrevInstance();
        return 0;
    }

    const QString catalogPath = mMain::commandLinePath(QCoreApplication::arguments());
    Q_UNUSED(catalogPath);

    Form1 mainWindow;
    mainWindow.show();
    mMain::MainFormVisible = true;
    return app.exec();
}
