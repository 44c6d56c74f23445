#include "core/windows/DateField.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

bool typesCharacter(const QKeyEvent* event)
{
    const QString text = event->text();
    return text.size() == 1 && text.at(0).isPrint() &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

DateField::DateField(QWidget* parent)
    : QDateEdit(parent)
{
    lineEdit()->installEventFilter(this);
}

bool DateField::eventFilter(QObject* watched, QEvent* event)
{
    // A plain click leaves no selection: the part under the pointer becomes the selection. A
    // drag that selected text keeps it.
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        const bool handled = QDateEdit::eventFilter(watched, event);
        if (!lineEdit()->hasSelectedText() && currentSection() != NoSection) {
            setSelectedSection(currentSection());
            m_movedOn = false;
        }
        return handled;
    }
    return QDateEdit::eventFilter(watched, event);
}

void DateField::keyPressEvent(QKeyEvent* event)
{
    const bool movedOn = m_movedOn;
    m_movedOn = false;
    if (!typesCharacter(event)) {
        QDateEdit::keyPressEvent(event);
        return;
    }
    const QChar typed = event->text().at(0);
    if (movedOn && !typed.isLetterOrNumber()) {
        event->accept();
        return;
    }
    const QLineEdit* edit = lineEdit();
    if (edit->hasSelectedText() && edit->selectedText() == edit->text() && sectionCount() > 0) {
        setCurrentSectionIndex(0);
        setSelectedSection(sectionAt(0));
    }
    const int before = currentSectionIndex();
    QDateEdit::keyPressEvent(event);
    m_movedOn = typed.isLetterOrNumber() && currentSectionIndex() != before;
}
