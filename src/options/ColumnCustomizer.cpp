#include "options/ColumnCustomizer.h"

#include <algorithm>
#include <cmath>

namespace Options {

namespace {

// The widest a column can be made from the field: more digits than a screen has twips for.
constexpr int WidthDigits = 6;

double widthOf(const QString& text)
{
    return ColumnCustomizer::validatedWidth(text).toDouble();
}

} // namespace

ColumnCustomizer::ColumnCustomizer(const Lists::ColumnLayout& layout)
{
    const Lists::ColumnSet& set = layout.columnSet();
    m_set = &set;
    for (int column : layout.displayOrder()) {
        CustomizeRow row;
        row.column = column;
        row.caption = set.caption(column);
        row.checked = !layout.isHidden(column);
        row.widthText = QString::number(std::trunc(layout.shownWidth(column)), 'f', 0);
        row.defaultWidth = set[column].defaultWidth;
        m_rows.push_back(row);
    }
}

void ColumnCustomizer::select(int row)
{
    m_selected = row >= 0 && row < int(m_rows.size()) ? row : -1;
}

void ColumnCustomizer::toggle(int row)
{
    if (row >= 0 && row < int(m_rows.size()))
        m_rows[size_t(row)].checked = !m_rows[size_t(row)].checked;
}

void ColumnCustomizer::moveUp()
{
    if (m_selected <= 0)
        return;
    std::swap(m_rows[size_t(m_selected)], m_rows[size_t(m_selected - 1)]);
    --m_selected;
}

void ColumnCustomizer::moveDown()
{
    if (m_selected < 0 || m_selected + 1 >= int(m_rows.size()))
        return;
    std::swap(m_rows[size_t(m_selected)], m_rows[size_t(m_selected + 1)]);
    ++m_selected;
}

void ColumnCustomizer::setWidthText(const QString& text)
{
    if (m_selected >= 0)
        m_rows[size_t(m_selected)].widthText = text;
}

void ColumnCustomizer::resetToDefaults()
{
    const Lists::ColumnSet& set = *m_set;
    std::stable_sort(m_rows.begin(), m_rows.end(), [&set](const CustomizeRow& a, const CustomizeRow& b) {
        return set[a.column].defaultPosition < set[b.column].defaultPosition;
    });
    for (CustomizeRow& row : m_rows)
        row.checked = true;
    m_selected = -1;
}

void ColumnCustomizer::applyTo(Lists::ColumnLayout& layout) const
{
    std::vector<int> order;
    for (const CustomizeRow& row : m_rows) {
        layout.show(row.column);
        layout.setWidth(row.column, widthOf(row.widthText));
        if (!row.checked)
            layout.hide(row.column);
        order.push_back(row.column);
    }
    layout.setDisplayOrder(order);
}

QString ColumnCustomizer::widthKeys(const QString& typed)
{
    QString kept;
    for (QChar c : typed)
        if ((c >= u'0' && c <= u'9') || c.unicode() < 32)
            kept += c;
    return kept;
}

QString ColumnCustomizer::validatedWidth(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype n = 0;
    while (n < t.size() && t[n] >= u'0' && t[n] <= u'9')
        ++n;
    QString digits = t.left(n);
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    if (digits.isEmpty())
        return QStringLiteral("0");
    return digits.left(WidthDigits);
}

} // namespace Options
