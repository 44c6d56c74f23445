#include "state/AccessKeys.h"

#include <QHash>
#include <QSet>

#include <functional>

namespace AccessKeys {

namespace {

// The positions of a caption's letters in the order they are tried.
QList<int> candidates(const QString& caption)
{
    QList<int> wordStarts;
    QList<int> others;
    QList<int> signs;
    for (int i = 0; i < caption.size(); ++i) {
        const QChar c = caption.at(i);
        if (!c.isLetter()) {
            if (c.isPrint() && !c.isSpace() && c != u'&')
                signs << i;
            continue;
        }
        const bool wordStart = i == 0 || !caption.at(i - 1).isLetterOrNumber();
        (wordStart ? wordStarts : others) << i;
    }
    return wordStarts + others + signs;
}

} // namespace

QList<int> choose(const QStringList& captions, const QSet<QChar>& taken)
{
    // Each caption takes its first free letter in its own order; when none is free, a caption
    // before it gives its letter up for another of its own where that frees one (a matching by
    // augmenting paths), so that a long menu leaves as few captions without a key as it can.
    QList<QList<int>> tried;
    for (const QString& caption : captions)
        tried << candidates(caption);
    QList<int> positions(captions.size(), -1);
    QHash<QChar, int> ownerOf;
    const std::function<bool(int, QSet<QChar>&)> take = [&](int c, QSet<QChar>& visited) {
        for (const int i : tried[c]) {
            const QChar key = captions[c].at(i).toLower();
            if (visited.contains(key) || taken.contains(key))
                continue;
            visited.insert(key);
            const auto owner = ownerOf.constFind(key);
            if (owner == ownerOf.constEnd() || take(*owner, visited)) {
                ownerOf.insert(key, c);
                positions[c] = i;
                return true;
            }
        }
        return false;
    };
    for (int c = 0; c < captions.size(); ++c) {
        QSet<QChar> visited;
        take(c, visited);
    }
    return positions;
}

QString mark(const QString& caption, int position)
{
    QString shown;
    shown.reserve(caption.size() + 2);
    for (int i = 0; i < caption.size(); ++i) {
        if (i == position)
            shown += u'&';
        shown += caption.at(i);
        if (caption.at(i) == u'&')
            shown += u'&';
    }
    return shown;
}

} // namespace AccessKeys
