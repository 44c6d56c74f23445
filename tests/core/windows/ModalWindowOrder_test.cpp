// The person the window tests put in front of modal windows: the windows are listed in the
// order the program shows them, also when one opens over another before anyone could look.

#include "support/QStringPrinting.h"
#include "support/windows/ModalWindows.h"

#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(ModalWindowOrder, WindowsAreListedAsTheyShowAndTheTopOneIsAnsweredFirst)
{
    QDialog outer;
    outer.setObjectName(QStringLiteral("Outer"));
    QDialog inner(&outer);
    inner.setObjectName(QStringLiteral("Inner"));
    QDialog flash(&outer);
    flash.setObjectName(QStringLiteral("Flash"));
    QStringList answered;
    const QStringList shown = ModalWindows::whileRunning(
        [&] {
            // The outer window opens the inner one at its first look at the events, and the
            // inner one a window that closes by itself at once.
            QTimer::singleShot(0, &outer, [&] {
                QTimer::singleShot(0, &flash, [&] {
                    QTimer::singleShot(0, &flash, &QDialog::reject);
                    flash.exec();
                });
                inner.exec();
            });
            outer.exec();
        },
        [&](QWidget* window) {
            answered << window->objectName();
            static_cast<QDialog*>(window)->reject();
        });
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Outer"), QStringLiteral("Inner"), QStringLiteral("Flash")}));
    EXPECT_EQ(answered.value(0), QStringLiteral("Inner"));
    EXPECT_EQ(answered.value(answered.size() - 1), QStringLiteral("Outer"));
}

} // namespace
