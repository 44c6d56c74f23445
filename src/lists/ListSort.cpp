#include "lists/ListSort.h"

#include <QCollator>

#include <algorithm>
#include <iterator>
#include <numeric>
#include <system_error>
#include <thread>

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

// Lists from this many texts on have their keys made on several threads, each with a
// collator of its own.
constexpr size_t KeysPerThread = 20000;

std::vector<QCollatorSortKey> collationKeys(const std::vector<QString>& texts, const QLocale& locale)
{
    const size_t threads =
        std::clamp<size_t>(texts.size() / KeysPerThread, 1, std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::vector<QCollatorSortKey>> parts(threads);
    const auto make = [&](size_t part) {
        const QCollator collator = collatorFor(locale);
        const size_t begin = texts.size() * part / threads;
        const size_t end = texts.size() * (part + 1) / threads;
        std::vector<QCollatorSortKey>& keys = parts[part];
        keys.reserve(end - begin);
        for (size_t i = begin; i < end; ++i)
            keys.push_back(collator.sortKey(texts[i]));
    };
    std::vector<std::thread> helpers;
    size_t started = 1;
    try {
        for (; started < threads; ++started)
            helpers.emplace_back(make, started);
    } catch (const std::system_error&) {
        // No more threads to be had: this one makes the rest.
    }
    make(0);
    for (std::thread& t : helpers)
        t.join();
    for (size_t part = started; part < threads; ++part)
        make(part);

    std::vector<QCollatorSortKey> keys = std::move(parts[0]);
    keys.reserve(texts.size());
    for (size_t part = 1; part < threads; ++part)
        std::move(parts[part].begin(), parts[part].end(), std::back_inserter(keys));
    return keys;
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
    return orderByKeys(collationKeys(texts, locale), descending);
}

int compare(const QString& a, const QString& b, const QLocale& locale)
{
    if (plainCompare(locale))
        return a.toCaseFolded().compare(b.toCaseFolded());
    return collatorFor(locale).sortKey(a).compare(collatorFor(locale).sortKey(b));
}

} // namespace ListSort
