#include "core/windows/MenuAccessKeys.h"

#include "state/AccessKeys.h"

#include <QAction>
#include <QMenu>

namespace MenuAccessKeys {

namespace {

// The position of the letter that an item's text marks as its access key ("&Open": 1); -1 when
// it marks none ("&&" shows one "&").
int markedAt(const QString& text)
{
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != u'&')
            continue;
        if (text.at(i + 1) != u'&')
            return i + 1;
        ++i;
    }
    return -1;
}

} // namespace

void give(QMenu& menu)
{
    QList<QAction*> plain;
    QStringList captions;
    QSet<QChar> taken;
    for (QAction* a : menu.actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        if (QMenu* sub = a->menu())
            give(*sub);
        const QString text = a->text();
        const int key = markedAt(text);
        if (key >= 0) {
            taken.insert(text.at(key).toLower());
            continue;
        }
        plain << a;
        captions << QString(text).replace(QStringLiteral("&&"), QStringLiteral("&"));
    }
    const QList<int> keys = AccessKeys::choose(captions, taken);
    for (qsizetype i = 0; i < plain.size(); ++i)
        plain[i]->setText(AccessKeys::mark(captions[i], keys[i]));
}

} // namespace MenuAccessKeys
