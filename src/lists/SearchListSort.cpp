/*
 * Turns the rows of the search results into texts whose order is the wanted row order, and hands
 * them to ListSort. The column's key picks a rule, and the rules of SortableCellText join the kind
 * digit, the column's value and the item name. SortSearchList advances the sort state first and
 * then orders by it; for a column of the name rule it skips the vector of texts and builds each
 * one inside ListSort's callback.
 */
#include "lists/SearchListSort.h"

#include "lists/ListColumns.h"

#include <algorithm>

namespace Lists {

using namespace SortableCellText;

Value SearchSortSource::sizeValue(int row, const QLocale& locale) const
{
    return SortableCellText::sizeValue(cellText(row, int(SearchColumn::Size)), isAudio(row), true, locale);
}

// Without the blank test, a blank date counts as unreadable text and gives Raw, not Blank.
Value SearchSortSource::dateValue(int row, const QLocale& locale) const
{
    return SortableCellText::dateValue(cellText(row, int(SearchColumn::Date)), false, locale);
}

// Text that is no number still becomes a Part, so kind and name stay around it.
Value SearchSortSource::numberValue(int row, const QLocale& locale) const
{
    return numberValueOrText(cellText(row, int(SearchColumn::Number)), locale);
}

std::vector<QString> searchListSortTexts(int Sort, const SearchSortSource& rows, const QLocale& locale)
{
    const int n = rows.rowCount();
    std::vector<QString> texts;
    texts.reserve(size_t(n));
    // A column outside the range gives empty texts, still one for each row.
    if (Sort < 0 || Sort >= SearchListColumnCount)
        return std::vector<QString>(size_t(n));
    const Rule rule = searchListRule(SearchListColumns()[Sort].key);
    std::vector<QString> cells;
    int longest = 0;
    if (rule == Rule::Text) {
        cells.reserve(size_t(n));
        // A pass of its own, because the padding depends on the longest cell of all rows; the
        // texts are kept so that the second pass need not ask for them again.
        for (int r = 0; r < n; ++r) {
            cells.push_back(rows.cellText(r, Sort));
            longest = std::max(longest, int(cells.back().size()));
        }
    }
    for (int r = 0; r < n; ++r) {
        const QString tag = QString::number(rows.rowKind(r));
        const QString name = rows.cellText(r, int(SearchColumn::Name));
        switch (rule) {
        case Rule::Name:
            texts.push_back(nameRule(tag, name));
            break;
        case Rule::Size:
            texts.push_back(assemble(tag, rows.sizeValue(r, locale), name));
            break;
        case Rule::Date:
            texts.push_back(assemble(tag, rows.dateValue(r, locale), name));
            break;
        case Rule::Number:
            texts.push_back(assemble(tag, rows.numberValue(r, locale), name));
            break;
        case Rule::Text:
        case Rule::None: {
            // With longest 4, disk "AB", kind 1 and name "x", sorting by Disk gives "AB  1x",
            // while another text column holding "AB" gives "1AB  x".
            const QString& t = cells[size_t(r)];
            // Sorted by disk, the kind stands after the padded disk name, so that every
            // disk's rows stay together.
            texts.push_back(Sort == int(SearchColumn::Disk) ? textRule(QString(), t, longest, tag + name)
                                                            : textRule(tag, t, longest, name));
            break;
        }
        }
    }
    return texts;
}

std::vector<int> SortSearchList(int Sort, ListSort::State& state, const SearchSortSource& rows, const QLocale& locale)
{
    state = ListSort::next(state, Sort);
    if (Sort >= 0 && Sort < SearchListColumnCount && searchListRule(SearchListColumns()[Sort].key) == Rule::Name) {
        // The texts of the name rule (kind, then name) are made where their keys are.
        const QString tags[] = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
        return ListSort::order(
            rows.rowCount(),
            [&](int r, QString& text) {
                // This can run on several threads at once, so it only reads the shared tags and
                // writes to nothing but the text it was handed.
                const int kind = rows.rowKind(r);
                text.resize(0);
                text += kind >= 0 && kind <= 2 ? tags[kind] : QString::number(kind);
                text += rows.cellText(r, int(SearchColumn::Name));
            },
            state.order != 0, locale);
    }
    return ListSort::order(searchListSortTexts(Sort, rows, locale), state.order != 0, locale);
}

} // namespace Lists
