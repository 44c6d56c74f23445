#pragma once
// The access keys of one menu: each caption gets an underlined letter that the keyboard reaches
// it by (Alt with the letter on the menu bar, the letter alone in an open menu). Letters are
// chosen in the menu's order, each once per menu (letter case ignored): the first letter of
// the caption, else the first letter of another of its words, else any other letter, else a
// digit or sign of the caption ("#").

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace AccessKeys {

// The position in each caption of its access key; -1 for a caption left without one. The keys
// of taken (in lower case), which other items of the menu bring along, are not chosen.
QList<int> choose(const QStringList& captions, const QSet<QChar>& taken = {});

// The caption as a menu shows it, with "&" before the access key at position (-1: none); an
// "&" of the caption itself is shown as it is.
QString mark(const QString& caption, int position);

} // namespace AccessKeys
