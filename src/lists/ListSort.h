#pragma once
// Sorting a list by the sort texts of its rows (SortableCellText.h), and the calling
// contract that every list's sort follows: a column other than the sort column sorts
// ascending, the sort column again flips the order. To sort again in the same column and
// order (after a refill, or to restore a saved sort), a caller sets the sort column and the
// opposite of the wanted order and sorts once by that column.
//
// Sort texts are compared case-insensitively in the user's language (the C locale compares
// the case-folded characters one by one): blanks before punctuation, punctuation before
// digits, digits in their natural order before letters. A sort computes one key per row
// and then orders the rows by the keys, so that no text is made twice.

#include <QLocale>
#include <QString>

#include <functional>
#include <vector>

namespace ListSort {

struct State {
    int column = 0;
    int order = 0; // 0 ascending, 1 descending
    bool operator==(const State&) const = default;
};

// The state after a sort by column.
State next(State current, int column);
// The opposite of an order: 1 after 0, 0 after any other value.
int opposite(int order);

// The row numbers in sorted order: ascending by the texts, or descending (the whole list
// reversed, group tags included). Rows with equal texts keep their order.
std::vector<int> order(const std::vector<QString>& texts, bool descending, const QLocale& locale = QLocale::system());

// The same order for count rows whose texts textOf writes into its second argument (a text
// that it replaces). For long lists textOf runs on several threads at once, so that it may
// only read what no thread changes meanwhile.
using TextOf = std::function<void(int row, QString& text)>;
std::vector<int> order(int count, const TextOf& textOf, bool descending, const QLocale& locale = QLocale::system());

// Compares two sort texts as the sort does (negative, 0, positive).
int compare(const QString& a, const QString& b, const QLocale& locale = QLocale::system());

} // namespace ListSort
