#pragma once
// A catalog with an access row for the tests of the login and access-options windows, and a
// way to act on the modal window that an opener shows.

#include "access/AccessPasswords.h"
#include "base/ErrorHandling.h"
#include "base/ErrorReport.h"
#include "catalog/CatalogMaintenance.h"
#include "catalog/ConnectionState.h"
#include "catalog/Program.h"
#include "state/CatalogState.h"
#include "support/QStringPrinting.h"
#include "support/ScriptedAccessWindows.h"
#include "support/ScriptedPrompts.h"
#include "support/windows/ModalWindows.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

class AccessWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(CatalogMaintenance::CreateDB(dir.filePath(QStringLiteral("cat.tnwc")), false), 1);
        IsNotConnected = false;
        ReadOnlyMode = AccessReadOnly = LoginAccepted = false;
    }
    void TearDown() override
    {
        Program::Closing();
        IsNotConnected = false;
        ReadOnlyMode = AccessReadOnly = LoginAccepted = false;
        QFile::remove(ErrReportFilePath());
        ErrorHandling::resetState();
    }

    // The stored passwords and default mode: each password as its hash, Null when empty.
    static void setAccessRow(const QString& full, const QString& readOnly, const QVariant& defaultIsFull)
    {
        writeAccessRow(CatalogDatabase, full, readOnly, defaultIsFull);
    }
    static AccessPasswords::AccessModeRow accessRow() { return AccessPasswords::ReadAccessMode(); }

    // Runs act on the modal window that shows while opener runs, the one window it shows.
    static void whileModal(const std::function<void()>& opener, const std::function<void(QWidget*)>& act)
    {
        const QStringList shown = ModalWindows::whileRunning(opener, act);
        EXPECT_EQ(shown.size(), 1) << shown.join(u' ').toStdString();
    }

    static QString reportFile()
    {
        QFile f(ErrReportFilePath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir dir;
    ScriptedPrompts prompts;
};
