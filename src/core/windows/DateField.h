#pragma once
// A date field that takes a date as it is typed. A click in the field selects the part of the
// date under the pointer (day, month or year), so the digits typed replace that part, as in a
// date picker; typing over the whole selected date starts at its first part, and a separator
// typed after a part that was already complete (the "01" of a day) only confirms it, so that
// "01 Jan 2024" typed over the field gives that date. Qt's own field keeps the first part
// unchanged in both cases, since it inserts the digits into the old ones.

#include <QDateEdit>

class DateField : public QDateEdit {
    Q_OBJECT
public:
    explicit DateField(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The last key completed a part and moved on to the next one.
    bool m_movedOn = false;
};
