#pragma once
// The desktop's opener for tests: a small program put first on the PATH that records the
// arguments of every start and opens nothing. This machine has no desktop to open with.
// Given an exit status, it ends with it after recording, as the real opener does when it
// finds no way to open what it was given.

#include <QList>
#include <QStringList>
#include <QTemporaryDir>

class FakeOpener {
public:
    explicit FakeOpener(int exitStatus = 0);
    ~FakeOpener();
    FakeOpener(const FakeOpener&) = delete;
    FakeOpener& operator=(const FakeOpener&) = delete;

    // The argument lists of the starts so far, after waiting until there are at least
    // `expected` of them (or timeoutMs has passed).
    QList<QStringList> calls(int expected = 1, int timeoutMs = 5000) const;
    // True when no start arrives within waitMs.
    bool staysUnused(int waitMs = 300) const;

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};
