#include "core/windows/MemoEdit.h"

#include "core/Common.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

namespace {

// A word this long is wider than any box.
constexpr qsizetype LongWord = 1000;

bool hasLongWord(QStringView text)
{
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > LongWord)
            return true;
    }
    return false;
}

} // namespace

MemoEdit::MemoEdit(QWidget* parent)
    : QPlainTextEdit(parent)
{
    // Tab goes on to the next control, as from every other field of a dialog: a memo never
    // holds the keys for good.
    setTabChangesFocus(true);
}

void MemoEdit::showText(const QString& text)
{
    const QString shown = Common::beginningOf(text, m_maxLength);
    wrapFor(shown);
    setPlainText(shown);
}

void MemoEdit::wrapFor(QStringView text)
{
    setWordWrapMode(hasLongWord(text) ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void MemoEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source || isReadOnly())
        return;
    QTextCursor cursor = textCursor();
    const QString old = toPlainText();
    const qsizetype start = cursor.selectionStart();
    const qsizetype end = cursor.selectionEnd();
    const QString text = Common::beginningOf(source->text(), m_maxLength - (old.size() - (end - start)));
    if (text.isEmpty())
        return;
    // The mode is chosen before the text is laid out, which the insertion does at once.
    wrapFor(QString(old.left(start) + text + old.mid(end)));
    cursor.insertText(text);
    setTextCursor(cursor);
    ensureCursorVisible();
}

void MemoEdit::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    const bool inserts =
        !typed.isEmpty() && (typed.front().isPrint() || event->key() == Qt::Key_Return ||
                             event->key() == Qt::Key_Enter || (event->key() == Qt::Key_Tab && !tabChangesFocus()));
    if (inserts && !isReadOnly()) {
        const QTextCursor cursor = textCursor();
        const qsizetype length = document()->characterCount() - 1;
        if (length - (cursor.selectionEnd() - cursor.selectionStart()) + typed.size() > m_maxLength) {
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}
