#include "core/windows/DateField.h"

#include "base/InterfaceTexts.h"
#include "base/Prompts.h"
#include "core/DateTimeTexts.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace {

bool typesCharacter(const QKeyEvent* event)
{
    const QString text = event->text();
    return text.size() == 1 && text.at(0).isPrint() &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

bool plainKey(const QKeyEvent* event)
{
    return !(event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier));
}

// The part of parts at the place pos of the text: the one it lies in or touches; -1 for none.
int partAt(const QList<DateTimeTexts::DatePart>& parts, int pos)
{
    for (int i = 0; i < parts.size(); ++i) {
        if (pos >= parts[i].start && pos <= parts[i].start + parts[i].length)
            return i;
    }
    return -1;
}

// Whether a part typed so far is whole: no further key could belong to it.
bool partComplete(QChar field, QStringView text, bool digits, const QLocale& locale)
{
    if (!digits)
        return field == u'M' && DateTimeTexts::monthOfName(text.toString(), locale) != 0 && text.size() >= 3;
    const int first = text.isEmpty() ? 0 : text.front().digitValue();
    switch (field.unicode()) {
    case u'd':
        return text.size() >= 2 || first > 3;
    case u'M':
        return text.size() >= 2 || first > 1;
    default:
        return text.size() >= 4;
    }
}

void insertTyped(QLineEdit* edit, QChar typed)
{
    edit->insert(QString(typed));
}

void removeBefore(QLineEdit* edit, QChar)
{
    edit->backspace();
}

void removeAfter(QLineEdit* edit, QChar)
{
    edit->del();
}

} // namespace

DateField::DateField(QWidget* parent)
    : QDateEdit(parent)
{
    setDisplayFormat(DateTimeTexts::shortDateFormat(locale()));
    lineEdit()->installEventFilter(this);
    // A date chosen in the calendar or set through the toolkit's own setter replaces a text
    // that could not be read.
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (!m_following)
            setUnreadable(false);
    });
}

void DateField::setDate(QDate date)
{
    m_typed = false;
    m_part = -1;
    setUnreadable(false);
    QDateEdit::setDate(date);
    showDateText();
}

QString DateField::shownText() const
{
    if (!specialValueText().isEmpty() && date() == minimumDate())
        return specialValueText();
    return textFromDateTime(dateTime());
}

std::optional<QDate> DateField::typedDate(const QString& text) const
{
    const std::optional<QDate> d = DateTimeTexts::readShortDate(text, locale());
    if (!d || *d < minimumDate() || *d > maximumDate())
        return std::nullopt;
    return d;
}

bool DateField::readTyped()
{
    m_typed = false;
    m_part = -1;
    QLineEdit* edit = lineEdit();
    const QString text = edit->text();
    if (text == shownText()) {
        setUnreadable(false);
        return true;
    }
    if (const std::optional<QDate> d = typedDate(text)) {
        m_following = true;
        QDateEdit::setDate(*d);
        m_following = false;
        setUnreadable(false);
        showDateText();
        return true;
    }
    m_unreadText = text;
    setUnreadable(true);
    return false;
}

bool DateField::checkTyped()
{
    if (readTyped())
        return true;
    Prompts::warning(lngDateNotRead + QStringLiteral("\r\n") + m_unreadText);
    setFocus(Qt::OtherFocusReason);
    keepUnreadText();
    selectAllQuietly();
    return false;
}

void DateField::setUnreadable(bool unreadable)
{
    if (!unreadable)
        m_unreadText.clear();
    if (unreadable == m_unreadable)
        return;
    m_unreadable = unreadable;
    // The mark holds under any skin: the field's own style comes before the window's.
    setStyleSheet(unreadable
                      ? QStringLiteral("QDateEdit, QDateEdit QLineEdit { background-color: #ffd6d6; color: #000000; }")
                      : QString());
    setToolTip(unreadable ? lngDateNotRead : QString());
}

void DateField::setTextQuietly(const QString& text, int cursor)
{
    QLineEdit* line = lineEdit();
    const QSignalBlocker blocker(line);
    // The toolkit's check of the text would put another date in its place (29 February for
    // 31 February).
    const QValidator* validator = line->validator();
    line->setValidator(nullptr);
    line->setText(text);
    // Placing the cursor tells its move while the signals are blocked; left to the line's
    // next change, the move would reach the toolkit's field, which reads the text then.
    line->setCursorPosition(cursor < 0 ? int(text.size()) : cursor);
    line->setValidator(validator);
}

bool DateField::typedTextShown() const
{
    return lineEdit()->text() != shownText();
}

void DateField::passQuietly(QEvent* event)
{
    const QSignalBlocker blocker(lineEdit());
    static_cast<QObject*>(lineEdit())->event(event);
}

void DateField::selectAllQuietly()
{
    const QSignalBlocker blocker(lineEdit());
    lineEdit()->selectAll();
}

void DateField::showDateText()
{
    if (lineEdit()->text() != shownText())
        setTextQuietly(shownText());
}

void DateField::keepUnreadText()
{
    if (m_unreadable && lineEdit()->text() != m_unreadText)
        setTextQuietly(m_unreadText);
}

void DateField::editText(void (*edit)(QLineEdit*, QChar), QChar typed)
{
    QLineEdit* line = lineEdit();
    {
        // The toolkit would check each key against its format, and move the cursor along
        // its sections, on every change of the text.
        const QSignalBlocker blocker(line);
        const QValidator* validator = line->validator();
        line->setValidator(nullptr);
        edit(line, typed);
        line->setValidator(validator);
        line->setCursorPosition(line->cursorPosition());
    }
    m_typed = true;
    setUnreadable(false);
    // The date follows the text while it reads as one; the text stays as typed.
    const QString text = line->text();
    const std::optional<QDate> d = typedDate(text);
    if (!d || *d == date())
        return;
    const int cursor = line->cursorPosition();
    m_following = true;
    QDateEdit::setDate(*d);
    m_following = false;
    setTextQuietly(text, cursor);
}

bool DateField::selectPart(int index)
{
    const QList<DateTimeTexts::DatePart> parts = DateTimeTexts::dateParts(lineEdit()->text(), locale());
    if (index < 0 || index >= parts.size())
        return false;
    const QSignalBlocker blocker(lineEdit());
    lineEdit()->setSelection(int(parts[index].start), int(parts[index].length));
    return true;
}

void DateField::typeCharacter(QChar typed)
{
    QLineEdit* line = lineEdit();
    const QString text = line->text();
    // The special value (no date) is typed over as a whole.
    if (!specialValueText().isEmpty() && text == specialValueText())
        selectAllQuietly();
    const QList<DateTimeTexts::DatePart> parts = DateTimeTexts::dateParts(text, locale());
    // A selected part is typed over and becomes the part being typed.
    if (line->hasSelectedText() && line->selectedText() != text) {
        m_part = -1;
        for (int i = 0; i < parts.size(); ++i) {
            if (parts[i].start == line->selectionStart() && parts[i].length == line->selectedText().size())
                m_part = i;
        }
    } else if (line->hasSelectedText()) {
        m_part = -1;
    }
    const QString order = DateTimeTexts::datePartOrder(locale());
    if (m_part >= 0 && !typed.isLetterOrNumber()) {
        // A separator ends the part and selects the next one.
        if (selectPart(m_part + 1)) {
            ++m_part;
            return;
        }
        m_part = -1;
    }
    editText(insertTyped, typed);
    if (m_part < 0 || m_part >= order.size())
        return;
    const QList<DateTimeTexts::DatePart> now = DateTimeTexts::dateParts(line->text(), locale());
    if (m_part >= now.size())
        return;
    const DateTimeTexts::DatePart& p = now[m_part];
    if (!partComplete(order[m_part], QStringView(line->text()).mid(p.start, p.length), p.digits, locale()))
        return;
    if (selectPart(m_part + 1)) {
        ++m_part;
        m_movedOn = true;
    } else {
        m_part = -1;
    }
}

bool DateField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != lineEdit())
        return QDateEdit::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                       type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
    if (!mouse)
        return QDateEdit::eventFilter(watched, event);
    // A text typed and not yet read goes to the line alone: the toolkit's field would read it
    // by its format as soon as the cursor moves.
    bool handled = false;
    if (typedTextShown()) {
        passQuietly(event);
        handled = true;
    } else {
        handled = QDateEdit::eventFilter(watched, event);
    }
    // A plain click leaves no selection: the part under the pointer becomes the selection. A
    // drag that selected text keeps it.
    if (type == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        m_part = -1;
        m_movedOn = false;
        if (!lineEdit()->hasSelectedText()) {
            const QList<DateTimeTexts::DatePart> parts = DateTimeTexts::dateParts(lineEdit()->text(), locale());
            selectPart(partAt(parts, lineEdit()->cursorPosition()));
        }
    }
    return handled;
}

void DateField::keyPressEvent(QKeyEvent* event)
{
    const bool movedOn = m_movedOn;
    m_movedOn = false;
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Read first: the toolkit would show the earlier date for a text it cannot read.
        readTyped();
        showDateText();
        QDateEdit::keyPressEvent(event);
        keepUnreadText();
        return;
    }
    if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && plainKey(event)) {
        m_part = -1;
        editText(key == Qt::Key_Backspace ? removeBefore : removeAfter);
        event->accept();
        return;
    }
    const bool moves = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End;
    if (moves && plainKey(event) && typedTextShown()) {
        m_part = -1;
        passQuietly(event);
        return;
    }
    if (!typesCharacter(event)) {
        if (m_typed && (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown)) {
            // A step changes the part under the cursor of the date typed.
            const int part =
                partAt(DateTimeTexts::dateParts(lineEdit()->text(), locale()), lineEdit()->cursorPosition());
            readTyped();
            if (part >= 0 && part < sectionCount())
                setCurrentSectionIndex(part);
        }
        m_part = -1;
        QDateEdit::keyPressEvent(event);
        return;
    }
    const QChar typed = event->text().at(0);
    // A separator after a part that was already whole only confirms it.
    if (!(movedOn && !typed.isLetterOrNumber()))
        typeCharacter(typed);
    event->accept();
}

void DateField::focusInEvent(QFocusEvent* event)
{
    m_part = -1;
    m_movedOn = false;
    QDateEdit::focusInEvent(event);
    if (m_unreadable) {
        keepUnreadText();
        selectAllQuietly();
    }
}

void DateField::focusOutEvent(QFocusEvent* event)
{
    readTyped();
    showDateText();
    QDateEdit::focusOutEvent(event);
    keepUnreadText();
}

void DateField::hideEvent(QHideEvent* event)
{
    readTyped();
    showDateText();
    QDateEdit::hideEvent(event);
    keepUnreadText();
}

bool DateField::focusNextPrevChild(bool next)
{
    // Tab after typing leaves the field; without typing it steps through the parts, as the
    // toolkit's field does.
    if (m_typed || m_unreadable)
        return QWidget::focusNextPrevChild(next);
    return QDateEdit::focusNextPrevChild(next);
}

void DateField::showEvent(QShowEvent* event)
{
    QDateEdit::showEvent(event);
    keepUnreadText();
}

void DateField::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange)
        setDisplayFormat(DateTimeTexts::shortDateFormat(locale()));
    QDateEdit::changeEvent(event);
    keepUnreadText();
}

void DateField::stepBy(int steps)
{
    // A step goes from the date typed, or from the field's date when the text does not read.
    if (m_typed)
        readTyped();
    setUnreadable(false);
    showDateText();
    QDateEdit::stepBy(steps);
}
