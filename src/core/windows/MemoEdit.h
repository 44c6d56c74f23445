#pragma once
// A multi-line box for a memo of the catalog (a comment, a description, an address). It takes
// at most maxLength() characters, typed, pasted or dropped, and lays out whatever it holds in
// time: a line is broken at word boundaries, and a text with a word far wider than the box is
// broken anywhere, since looking for a word boundary in such a word again for every line costs
// time that grows with the square of its length. Tab moves on to the next control.

#include "core/Common.h"

#include <QPlainTextEdit>

class MemoEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MemoEdit(QWidget* parent = nullptr);

    qsizetype maxLength() const { return m_maxLength; }
    void setMaxLength(qsizetype length) { m_maxLength = length; }
    // Shows text, or its beginning when it is longer than the box takes.
    void showText(const QString& text);

protected:
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void wrapFor(QStringView text);

    qsizetype m_maxLength = Common::FieldTextLength;
};
