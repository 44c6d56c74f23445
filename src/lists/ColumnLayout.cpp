/*
 * Holds a list's column widths, hidden marks and display positions in memory and carries them to
 * and from the settings store. A layout starts from the defaults of its column set; reading lays
 * the stored values over them, and a width, position or sort column that cannot be used is logged
 * and left at its default. Position changes end in setDisplayOrder, which checks the whole order
 * before it touches a column. A non-empty tag is the only mark of a hidden column, and the width
 * methods branch on it.
 */
#include "lists/ColumnLayout.h"

#include "base/ErrorHandling.h"
#include "base/RunTimeErrors.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

Q_LOGGING_CATEGORY(lcLayout, "tarnwick.lists.layout")

const QString WidthKey = QStringLiteral("Width");
const QString VisibleKey = QStringLiteral("Visible");
const QString PositionKey = QStringLiteral("Position");

// A stored number, written by this program in the C form; blanks around it are allowed.
std::optional<double> storedNumber(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString twipsText(double twips)
{
    return QString::number(qint64(std::trunc(twips)));
}

void warn(const QString& section, const QString& key, const QString& text, const QString& what)
{
    qCWarning(lcLayout).noquote() << QStringLiteral("Setting %1\\%2 holds \"%3\"; %4.").arg(section, key, text, what);
}

} // namespace

namespace Lists {

// Only the address of set is kept, so the column set must outlive the layout.
ColumnLayout::ColumnLayout(const ColumnSet& set)
    : sortKey(set.sortKey.defaultValue())
    , m_set(&set)
{
    m_columns.reserve(size_t(set.count()));
    for (int c = 0; c < set.count(); ++c)
        m_columns.push_back({double(set[c].defaultWidth), QString(), set[c].defaultPosition});
}

double ColumnLayout::shownWidth(int column) const
{
    const ColumnState& s = m_columns[size_t(column)];
    return s.hidden() ? storedNumber(s.tag).value_or(0) : s.width;
}

void ColumnLayout::setWidth(int column, double twips)
{
    ColumnState& s = m_columns[size_t(column)];
    if (!s.hidden())
        s.width = std::max(0.0, twips);
}

void ColumnLayout::hide(int column)
{
    ColumnState& s = m_columns[size_t(column)];
    if (s.hidden())
        return;
    // The tag is taken before the width is zeroed, or the width would be lost. Even a width of 0
    // gives the non-empty tag "0", so the column still counts as hidden.
    s.tag = QString::number(s.width, 'g', 15);
    s.width = 0;
}

void ColumnLayout::show(int column)
{
    ColumnState& s = m_columns[size_t(column)];
    if (!s.hidden())
        return;
    s.width = storedNumber(s.tag).value_or(0);
    s.tag.clear();
}

int ColumnLayout::columnAtPosition(int position) const
{
    for (int c = 0; c < count(); ++c)
        if (m_columns[size_t(c)].position == position)
            return c;
    return -1;
}

std::vector<int> ColumnLayout::displayOrder() const
{
    // Sorts the column numbers by position: positions 3, 1, 2 for columns 0, 1, 2 give the order
    // 1, 2, 0.
    std::vector<int> order(m_columns.size());
    for (int c = 0; c < count(); ++c)
        order[size_t(c)] = c;
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return m_columns[size_t(a)].position < m_columns[size_t(b)].position; });
    return order;
}

void ColumnLayout::moveToPosition(int column, int position)
{
    ErrScope err("Lists.ColumnLayout.moveToPosition(column,position)", column, position);
    if (column < 0 || column >= count() || position < 1 || position > count())
        RunTimeError::raise(RunTimeError::InvalidCall);
    // Taking the column out first makes position - 1 the right index whichever way it moves: in
    // the order 0, 1, 2, 3, moving column 0 to position 3 leaves 1, 2, 3 and then gives 1, 2, 0,
    // 3.
    std::vector<int> order = displayOrder();
    order.erase(std::find(order.begin(), order.end(), column));
    order.insert(order.begin() + (position - 1), column);
    setDisplayOrder(order);
}

void ColumnLayout::setDisplayOrder(const std::vector<int>& columns)
{
    ErrScope err("Lists.ColumnLayout.setDisplayOrder(columns)", columns);
    // The right length, numbers in range and none seen twice together prove a permutation. This is
    // settled before the first position is written, so a refused order leaves the layout as it
    // was.
    std::vector<bool> seen(m_columns.size(), false);
    if (columns.size() != m_columns.size())
        RunTimeError::raise(RunTimeError::InvalidCall);
    for (int c : columns) {
        if (c < 0 || c >= count() || seen[size_t(c)])
            RunTimeError::raise(RunTimeError::InvalidCall);
        seen[size_t(c)] = true;
    }
    for (size_t p = 0; p < columns.size(); ++p)
        m_columns[size_t(columns[p])].position = qint16(p + 1);
}

ColumnLayout readColumnLayout(const ColumnSet& set)
{
    ErrScope err("Lists.readColumnLayout(set)");
    ColumnLayout layout(set);
    if (!set.keepsLayout())
        return layout;

    const int n = set.count();
    // positions[c] is the stored place of column c, and claimed marks the places already taken.
    // One unusable or repeated place ends the loop and drops all stored positions, since the rest
    // cannot form a permutation: with three columns, 1, 2, 2 is refused at the third.
    std::vector<int> positions(size_t(n), 0);
    bool permutation = true;
    std::vector<bool> claimed(size_t(n) + 1, false);
    for (int c = 0; c < n; ++c) {
        const QString section = set.columnSection(c);
        ERR_LINE;
        const QString text = SettingsStore::read(section, PositionKey, QString::number(set[c].defaultPosition));
        const std::optional<double> v = storedNumber(text);
        const int p = v ? int(std::lround(*v)) : 0;
        if (!v || p < 1 || p > n || claimed[size_t(p)]) {
            warn(section, PositionKey, text, QStringLiteral("the columns take their default order"));
            permutation = false;
            break;
        }
        claimed[size_t(p)] = true;
        positions[size_t(c)] = p;
    }
    if (permutation) {
        // Turns place by column into column by place: positions 2, 3, 1 become the order 2, 0, 1.
        std::vector<int> order(size_t(n), 0);
        for (int c = 0; c < n; ++c)
            order[size_t(positions[size_t(c)] - 1)] = c;
        layout.setDisplayOrder(order);
    }

    for (int c = 0; c < n; ++c) {
        const QString section = set.columnSection(c);
        const double defaultWidth = set[c].defaultWidth;
        ERR_LINE;
        const QString visibleText = SettingsStore::read(section, VisibleKey, QStringLiteral("1"));
        std::optional<double> visible = storedNumber(visibleText);
        if (!visible) {
            warn(section, VisibleKey, visibleText, QStringLiteral("the column is shown"));
            visible = 1;
        }
        ERR_LINE;
        const QString widthText = SettingsStore::read(section, WidthKey, twipsText(defaultWidth));
        std::optional<double> width = storedNumber(widthText);
        if (!width || *width < 0) {
            warn(section, WidthKey, widthText, QStringLiteral("the column takes its default width"));
            width = defaultWidth;
        }
        // The width must be set before hiding: hide copies it into the tag, and setWidth ignores a
        // column that is already hidden.
        layout.setWidth(c, *width);
        if (*visible != 1)
            layout.hide(c);
    }

    ERR_LINE;
    const qint16 key = set.sortKey.read();
    if (key >= 0 && key < n) {
        layout.sortKey = key;
    } else {
        warn(set.sortKey.section(), set.sortKey.key(), QString::number(key),
             QStringLiteral("the list is sorted by its default column"));
    }
    ERR_LINE;
    layout.sortOrder = set.sortOrder.read() ? 1 : 0;
    return layout;
}

void saveColumnLayout(const ColumnLayout& layout)
{
    ErrScope err("Lists.saveColumnLayout(layout)");
    const ColumnSet& set = layout.columnSet();
    if (!set.keepsLayout())
        return;
    SettingsStore::Batch batch;
    ERR_LINE;
    set.sortKey.write(layout.sortKey);
    set.sortOrder.write(layout.sortOrder != 0);
    for (int c = 0; c < layout.count(); ++c) {
        const QString section = set.columnSection(c);
        ERR_LINE;
        // shownWidth gives a hidden column's kept width instead of 0, so the next read can set it
        // and hide the column again without losing it.
        SettingsStore::write(section, WidthKey, twipsText(layout.shownWidth(c)));
        SettingsStore::write(section, VisibleKey, layout.isHidden(c) ? QStringLiteral("0") : QStringLiteral("1"));
        SettingsStore::write(section, PositionKey, QString::number(layout.position(c)));
    }
    ERR_LINE;
    batch.commit();
}

double pixelsFromTwips(double twips, double dpi)
{
    // At 96 dpi, 1440 twips are 96 pixels, so 15 twips make one pixel.
    return twips * dpi / 1440.0;
}

double twipsFromPixels(double pixels, double dpi)
{
    return pixels * 1440.0 / dpi;
}

} // namespace Lists
