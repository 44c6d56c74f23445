#pragma once
// A date field that shows its date in the user's short date format with a four-digit year
// (DateTimeTexts::shortDateFormat) and takes a date as the user types it. The keys typed are
// kept as typed and read as a date (DateTimeTexts::readShortDate: the parts in the format's
// order, a two-digit year within a window around this year), so a typed year is never put
// aside for another; the toolkit's field changes or drops keys that its format does not
// expect (a month 13, a day the month lacks) and fills a short year from the old date.
//
// A click in the field selects the part of the date under the pointer (day, month or year),
// so the keys typed replace that part; once the part is whole the next one is selected, and a
// separator typed then only confirms it, so that "01 Jan 2024" typed over the day gives that
// date. Typed over the whole selected text, the keys are the whole date. The date follows the
// text while it reads as one. Leaving the field, Enter and readTyped() read the text: a date
// that reads is shown in the field's format; a text that does not stays as typed, and the
// field marks itself until the text is changed. A window checks its fields (checkTyped)
// before it uses their dates, so such a text is refused with a message, never taken for the
// field's earlier date.

#include <QDateEdit>

#include <optional>

class QLineEdit;

class DateField : public QDateEdit {
    Q_OBJECT
public:
    explicit DateField(QWidget* parent = nullptr);

    // The date set by the program; a text that could not be read goes with the old date.
    void setDate(QDate date);
    // Reads the text as leaving the field does. True when the field holds a date: the one
    // typed, or the one it had when nothing was typed.
    bool readTyped();
    // readTyped(); a text that cannot be read is told (lngDateNotRead with the text), and the
    // field gets the focus with its text selected. False then.
    bool checkTyped();
    // Whether the field shows a text that could not be read as a date.
    bool unreadable() const { return m_unreadable; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void stepBy(int steps) override;

private:
    // The text the field shows for its date (the special value's text for the lowest date).
    QString shownText() const;
    std::optional<QDate> typedDate(const QString& text) const;
    // Edits the text as typed, past the toolkit's checks of its format, then lets the date
    // follow a text that reads.
    void editText(void (*edit)(QLineEdit*, QChar), QChar typed = QChar());
    void typeCharacter(QChar typed);
    // Selects the part of the text at index (of the parts in the text's order); false when
    // there is none.
    bool selectPart(int index);
    void setUnreadable(bool unreadable);
    // The toolkit's field would read the text by its format when it loses the focus or is
    // hidden, and fill in from its date what it lacks (31 February becomes 29 February): it is
    // given the date's own text to read, and the text typed is put back after it.
    void showDateText();
    void keepUnreadText();
    // Sets the text without telling the toolkit's field; the cursor at its end when none is given.
    void setTextQuietly(const QString& text, int cursor = -1);
    void selectAllQuietly();
    // Whether the line shows another text than the date's own: one typed and not yet read,
    // or one that could not be read.
    bool typedTextShown() const;
    // The line alone handles the event, without telling the toolkit's field.
    void passQuietly(QEvent* event);

    // The part being typed (its index among the text's parts), or -1 while the keys go where
    // the cursor is.
    int m_part = -1;
    // The last key completed a part and moved on to the next one.
    bool m_movedOn = false;
    // Keys were typed since the text was last read.
    bool m_typed = false;
    // The date is being set from the typed text, not by the program.
    bool m_following = false;
    bool m_unreadable = false;
    QString m_unreadText;
};
