/*
 * Builds and runs the window that reports a program error. ShowReport makes it: the constructor
 * creates the widgets and layouts, loadWindow fills in texts, fonts and the warning picture, and
 * only then is the size fixed. The flag m_reportWritten, set once at construction, decides both
 * what the window says and what a click on the folder label opens. OK, Esc and closing all go
 * through confirm. In the case without a main window, the finished signal leads to a check that
 * quits the program when no window is left.
 */
#include "core/windows/ProgramErrorDialog.h"

#include "base/AppInfo.h"
#include "base/ErrorHandling.h"
#include "base/ErrorReport.h"
#include "base/InterfaceTexts.h"
#include "core/Common.h"
#include "core/windows/CommonWindows.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QLabel* label(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    return l;
}

// Sets the text colour along with the background, so that text stays readable where the desktop's
// palette has light text. Without autoFillBackground a child widget would not paint its window
// colour.
void whiteBackground(QWidget* w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, Qt::black);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Ends the program once the last window has gone: the error window that start-up left
// open before the main window existed.
void endWhenNoWindowIsLeft()
{
    // Hidden windows, tooltips and popups do not count: none of them alone keeps the program
    // running.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget* w : windows) {
        if (w->isVisible() && w->isWindow() && w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup)
            return;
    }
    QCoreApplication::quit();
}

} // namespace

// CustomizeWindowHint with only the title hint gives a title bar without a close button.
ProgramErrorDialog::ProgramErrorDialog(bool reportWritten, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_reportWritten(reportWritten)
{
    setObjectName(QStringLiteral("ProgramErrorDialog"));
    whiteBackground(this);

    picExclamation = new QLabel(this);
    picExclamation->setObjectName(QStringLiteral("picExclamation"));
    picExclamation->setFixedSize(33, 33);
    picExclamation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1 = label(this, "Label1");
    Label2 = label(this, "Label2");
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    whiteBackground(Picture1);
    Label3 = label(Picture1, "Label3");
    Label4 = label(Picture1, "Label4");
    Label5 = label(Picture1, "Label5");
    Label6 = label(Picture1, "Label6");
    Label7 = label(Picture1, "Label7");
    bnOK = new QPushButton(this);
    bnOK->setObjectName(QStringLiteral("bnOK"));
    bnOK->setDefault(true);

    auto* inner = new QVBoxLayout(Picture1);
    inner->setContentsMargins(8, 8, 8, 8);
    for (QLabel* l : {Label3, Label4, Label5, Label6, Label7})
        inner->addWidget(l);
    auto* texts = new QVBoxLayout;
    texts->addWidget(Label1);
    texts->addWidget(Label2);
    texts->addWidget(Picture1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bnOK);
    texts->addLayout(buttons);
    auto* top = new QHBoxLayout(this);
    top->setContentsMargins(16, 16, 16, 16);
    top->setSpacing(20);
    top->addWidget(picExclamation, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    // Wrapping labels have no firm width of their own, so this sets one: with margins, picture and
    // spacing the window is at least 16 + 33 + 20 + 420 + 16 = 505 pixels wide.
    Picture1->setMinimumWidth(420);

    // The folder is a link: blue, with the hand pointer, opened by a click.
    QPalette link = Label7->palette();
    link.setColor(QPalette::WindowText, Qt::blue);
    Label7->setPalette(link);
    Label7->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the dialog watches the label's mouse events in
    // eventFilter.
    Label7->installEventFilter(this);

    connect(bnOK, &QPushButton::clicked, this, &ProgramErrorDialog::confirm);
    loadWindow();
    // Must follow loadWindow: the size hint depends on the texts and the font set there.
    setFixedSize(sizeHint());
}

void ProgramErrorDialog::loadWindow()
{
    ErrScope err("ProgramErrorDialog.loadWindow");
    try {
        ERR_LINE;
        setWindowTitle(lngProgramError);
        bnOK->setText(lngOK);
        Label1->setText(lngErrorOccurred);
        Label2->setText(lngErrorStepsLabel);
        Label3->setText(lngErrorStep1);
        Label4->setText(lngErrorStep2);
        Label5->setText(lngErrorStep3);
        // When the report was not written, only this sentence changes; Label7 still names the
        // documents folder.
        Label6->setText(m_reportWritten ? lngErrorReportLocationLabel : lngErrorReportNotWritten);
        Label7->setText(AppInfo::documentsSubfolder());
        ERR_LINE;
        Common::ApplyFormFontToControls(this);
        ERR_LINE;
        picExclamation->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
        // An open scan dialog learns that its work met an error.
        ERR_LINE;
        // The dialog is found by its object name, so this code needs nothing of its class;
        // setProperty also works where the class declares no such property.
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget* w : windows) {
            if (w->objectName() == QLatin1String("ScanDialog"))
                w->setProperty("ErrorOccured", true);
        }
    } catch (...) {
        err.handle();
    }
}

void ProgramErrorDialog::confirm()
{
    ErrScope err("ProgramErrorDialog.confirm");
    try {
        ERR_LINE;
        accept();
    } catch (...) {
        err.handle();
    }
}

// QDialog calls this for Esc and from its close event, so those ways out end with the accepted
// result too.
void ProgramErrorDialog::reject()
{
    // Esc presses OK.
    confirm();
}

void ProgramErrorDialog::openReportFolder()
{
    ErrScope err("ProgramErrorDialog.openReportFolder");
    try {
        ERR_LINE;
        // With a report the file itself is passed on; without one there may be no such file, so
        // the folder is opened instead.
        if (m_reportWritten)
            Common::OpenInExplorerList(this, ErrReportFilePath());
        else
            Common::OpenInExplorerTree(this, AppInfo::documentsSubfolder());
    } catch (...) {
        err.handle();
    }
}

bool ProgramErrorDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested before the cast, which is valid only for mouse events. Returning true
    // keeps the click from the label.
    if (watched == Label7 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        openReportFolder();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ProgramErrorDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centre minus half the window gives the top left corner: on an area of 1920 x 1040 at 0,0 a
    // window of 505 x 301 goes to 959 - 252 = 707, 519 - 150 = 369.
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void ProgramErrorDialog::ShowReport(bool reportWritten)
{
    auto* window = new ProgramErrorDialog(reportWritten);
    // The window has no parent to delete it, so it deletes itself on closing; do not use the
    // pointer after exec returns.
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (Common::isLoad(QStringLiteral("MainWindow"))) {
        window->setModal(true);
        window->exec();
        return;
    }
    window->setModal(false);
    // The check waits for the event loop, so that the closing window is out of the way before
    // windows are counted. Both steps hang on qApp, which outlives the dialog.
    connect(window, &QDialog::finished, qApp, [] { QTimer::singleShot(0, qApp, endWhenNoWindowIsLeft); });
    window->show();
}

void ProgramErrorDialog::installReportPresenter()
{
    ErrorHandling::setReportPresenter(&ProgramErrorDialog::ShowReport);
}
