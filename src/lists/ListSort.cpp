#include "lists/ListSort.h"

#include <QCollator>

#include <algorithm>
#include <numeric>

namespace ListSort {

namespace {

// The C locale has no collation: its texts compare by their case-folded characters.
bool plainCompare(const QLocale& locale)
{
    return locale.language() == QLocale::C;
}

QCollator collatorFor(const QLocale& locale)
{
    QCollator c(locale);
    c.setCaseSensitivity(Qt::CaseInsensitive);
    c.setNumericMode(false);
    c.setIgnorePunctuation(false);
    return c;
}

template <class Key> std::vector<int> orderByKeys(const std::vector<Key>& keys, bool descending)
{
    std::vector<int> rows(keys.size());
    std::iota(rows.begin(), rows.end(), 0);
    if (descending)
        std::stable_sort(rows.begin(), rows.end(),
                         [&keys](int a, int b) { return keys[size_t(b)].compare(keys[size_t(a)]) < 0; });
    else
        std::stable_sort(rows.begin(), rows.end(),
                         [&keys](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; });
    return rows;
}

} // namespace

State next(State current, int column)
{
    if (column != current.column)
        return {column, 0};
    return {column, opposite(current.order)};
}

int opposite(int order)
{
    return order == 0 ? 1 : 0;
}

std::vector<int> order(const std::vector<QString>& texts, bool descending, const QLocale& locale)
{
    if (plainCompare(locale)) {
        std::vector<QString> folded;
        folded.reserve(texts.size());
        for (const QString& t : texts)
            folded.push_back(t.toCaseFolded());
        return orderByKeys(folded, descending);
    }
    const QCollator collator = collatorFor(locale);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(texts.size());
    for (const QString& t : texts)
        keys.push_back(collator.sortKey(t));
    return orderByKeys(keys, descending);
}

int compare(const QString& a, const QString& b, const QLocale& locale)
{
    if (plainCompare(locale))
        return a.toCaseFolded().compare(b.toCaseFolded());
    return collatorFor(locale).sortKey(a).compare(collatorFor(locale).sortKey(b));
}

} // namespace ListSort
