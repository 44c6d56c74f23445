#include "lists/ListSort.h"

#include <unicode/ucol.h>

#include <algorithm>
#include <cstring>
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

// The collator of the user's language as the lists compare: letters in any case (accents
// still count), punctuation and blanks as characters, digits one by one; the settings that
// QCollator takes for case-insensitive, non-numeric comparison with punctuation. Keys are
// ICU's sort keys: byte strings closed by a 0 byte and holding no other, compared as C texts.
class Collator {
public:
    explicit Collator(const QLocale& locale)
    {
        UErrorCode status = U_ZERO_ERROR;
        const QByteArray name = locale.bcp47Name().replace(u'-', u'_').toLatin1();
        m_collator = ucol_open(name.constData(), &status);
        if (U_FAILURE(status)) {
            m_collator = nullptr;
            return;
        }
        const std::pair<UColAttribute, UColAttributeValue> settings[] = {{UCOL_NORMALIZATION_MODE, UCOL_ON},
                                                                         {UCOL_STRENGTH, UCOL_SECONDARY},
                                                                         {UCOL_NUMERIC_COLLATION, UCOL_OFF},
                                                                         {UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE}};
        for (const auto& [attribute, value] : settings) {
            status = U_ZERO_ERROR;
            ucol_setAttribute(m_collator, attribute, value, &status);
        }
    }
    ~Collator()
    {
        if (m_collator)
            ucol_close(m_collator);
    }
    Collator(const Collator&) = delete;
    Collator& operator=(const Collator&) = delete;

    // Appends the key of text, its closing 0 included, to out. A language without a collator
    // gives every text the same (empty) key.
    void appendKey(const QString& text, std::vector<char>& out) const
    {
        const size_t at = out.size();
        if (!m_collator) {
            out.push_back(0);
            return;
        }
        const auto* units = reinterpret_cast<const UChar*>(text.utf16());
        const auto length = int32_t(text.size());
        int32_t room = int32_t(std::min<qsizetype>(16 + text.size() + text.size() / 4, 1 << 20));
        out.resize(at + size_t(room));
        int32_t size = ucol_getSortKey(m_collator, units, length, reinterpret_cast<uint8_t*>(out.data() + at), room);
        if (size > room) {
            room = size;
            out.resize(at + size_t(room));
            size = ucol_getSortKey(m_collator, units, length, reinterpret_cast<uint8_t*>(out.data() + at), room);
        }
        if (size <= 0) {
            out.resize(at);
            out.push_back(0);
            return;
        }
        out.resize(at + size_t(size));
    }

private:
    UCollator* m_collator = nullptr;
};

// The plain order of the C locale: the case-folded texts compared unit by unit.
std::vector<int> orderByTexts(const std::vector<QString>& folded, bool descending)
{
    std::vector<int> rows(folded.size());
    std::iota(rows.begin(), rows.end(), 0);
    if (descending)
        std::stable_sort(rows.begin(), rows.end(),
                         [&folded](int a, int b) { return folded[size_t(b)].compare(folded[size_t(a)]) < 0; });
    else
        std::stable_sort(rows.begin(), rows.end(),
                         [&folded](int a, int b) { return folded[size_t(a)].compare(folded[size_t(b)]) < 0; });
    return rows;
}

// A row's place in the sort: eight bytes of its key from the depth that the sort has
// reached, read as one number, the whole key, and the row.
struct SortEntry {
    quint64 head;
    const char* key;
    int row;
};

// The first eight bytes at key as one number, zeros after the end of the key.
quint64 keyHead(const char* key)
{
    quint64 head = 0;
    for (int i = 0; i < 8; ++i) {
        head = (head << 8) | quint8(key[i]);
        if (key[i] == 0) {
            head <<= 8 * (7 - i);
            break;
        }
    }
    return head;
}

// Sorts entries whose keys agree on their first depth bytes by the bytes from there on,
// eight at a time: the entries are ordered by those eight bytes, then each run of entries
// that agree on them and go on is sorted by the next eight, so that each key is read once
// per eight bytes it shares with others, not once per comparison. Equal keys keep the order
// of their rows.
void sortByKeys(SortEntry* begin, SortEntry* end, size_t depth, bool descending)
{
    struct Part {
        SortEntry* begin;
        SortEntry* end;
        size_t depth;
    };
    std::vector<Part> parts{{begin, end, depth}};
    while (!parts.empty()) {
        const Part p = parts.back();
        parts.pop_back();
        if (p.depth > 0) {
            for (SortEntry* e = p.begin; e != p.end; ++e)
                e->head = keyHead(e->key + p.depth);
        }
        if (descending)
            std::sort(p.begin, p.end, [](const SortEntry& a, const SortEntry& b) {
                return a.head != b.head ? a.head > b.head : a.row < b.row;
            });
        else
            std::sort(p.begin, p.end, [](const SortEntry& a, const SortEntry& b) {
                return a.head != b.head ? a.head < b.head : a.row < b.row;
            });
        for (SortEntry* run = p.begin; run != p.end;) {
            SortEntry* next = run + 1;
            while (next != p.end && next->head == run->head)
                ++next;
            // A head without a zero byte: the keys go on beyond it.
            if (next - run > 1 && (run->head & 0xFF) != 0)
                parts.push_back({run, next, p.depth + 8});
            run = next;
        }
    }
}

// Runs part(0) to part(parts - 1) at once, each on a thread of its own (part 0 on this one).
template <class Part> void runParts(size_t parts, const Part& part)
{
    std::vector<std::thread> helpers;
    size_t started = 1;
    try {
        for (; started < parts; ++started)
            helpers.emplace_back(part, started);
    } catch (const std::system_error&) {
        // No more threads to be had: this one runs the rest.
    }
    part(0);
    for (std::thread& t : helpers)
        t.join();
    for (size_t p = started; p < parts; ++p)
        part(p);
}

bool keyLess(const char* a, const char* b)
{
    return std::strcmp(a, b) < 0;
}

// Sorts the entries on several threads, in the order that sortByKeys gives them: the keys
// are split into as many bands as there are threads by keys sampled from the whole list (all
// the rows of one key fall into one band), each thread puts the entries of its part of the
// list into their bands, and each band is then sorted on a thread of its own.
void sortByKeysOnThreads(std::vector<SortEntry>& entries, size_t threads, bool descending)
{
    const size_t count = entries.size();
    std::vector<const char*> samples;
    const size_t step = std::max<size_t>(1, count / (threads * 64));
    for (size_t i = step / 2; i < count; i += step)
        samples.push_back(entries[i].key);
    std::sort(samples.begin(), samples.end(), keyLess);
    std::vector<const char*> bounds; // band b holds the keys from bounds[b - 1] up to below bounds[b]
    for (size_t b = 1; b < threads; ++b)
        bounds.push_back(samples[samples.size() * b / threads]);
    const size_t bands = threads;

    // The band of each entry, and how many entries of each part fall into each band.
    std::vector<quint16> bandOf(count);
    std::vector<size_t> sizes(threads * bands, 0);
    const auto partBegin = [&](size_t part) { return count * part / threads; };
    runParts(threads, [&](size_t part) {
        for (size_t i = partBegin(part); i < partBegin(part + 1); ++i) {
            const auto band =
                size_t(std::upper_bound(bounds.begin(), bounds.end(), entries[i].key, keyLess) - bounds.begin());
            bandOf[i] = quint16(band);
            ++sizes[part * bands + band];
        }
    });
    // Where each part puts the entries of each band: the bands in the list's order (the last
    // first when descending), each holding the entries of the parts in turn.
    std::vector<size_t> at(threads * bands);
    std::vector<size_t> bandBegin(bands + 1);
    size_t next = 0;
    for (size_t k = 0; k < bands; ++k) {
        const size_t band = descending ? bands - 1 - k : k;
        bandBegin[k] = next;
        for (size_t part = 0; part < threads; ++part) {
            at[part * bands + band] = next;
            next += sizes[part * bands + band];
        }
    }
    bandBegin[bands] = next;
    std::vector<SortEntry> sorted(count);
    runParts(threads, [&](size_t part) {
        size_t* where = at.data() + part * bands;
        for (size_t i = partBegin(part); i < partBegin(part + 1); ++i)
            sorted[where[bandOf[i]]++] = entries[i];
    });
    runParts(bands, [&](size_t k) {
        sortByKeys(sorted.data() + bandBegin[k], sorted.data() + bandBegin[k + 1], 0, descending);
    });
    entries = std::move(sorted);
}

// Lists from this many texts on have their keys made, and are sorted, on several threads, each
// with a collator of its own.
constexpr size_t KeysPerThread = 20000;

std::vector<int> orderByCollation(size_t count, const TextOf& textOf, bool descending, const QLocale& locale)
{
    const size_t threads =
        std::clamp<size_t>(count / KeysPerThread, 1, std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::vector<char>> buffers(threads);
    std::vector<SortEntry> entries(count);
    runParts(threads, [&](size_t part) {
        const Collator collator(locale);
        const size_t begin = count * part / threads;
        const size_t end = count * (part + 1) / threads;
        std::vector<char>& keys = buffers[part];
        keys.reserve((end - begin) * 32);
        std::vector<size_t> offsets;
        offsets.reserve(end - begin);
        QString text;
        for (size_t i = begin; i < end; ++i) {
            offsets.push_back(keys.size());
            textOf(int(i), text);
            collator.appendKey(text, keys);
        }
        for (size_t i = begin; i < end; ++i) {
            const char* key = keys.data() + offsets[i - begin];
            entries[i] = {keyHead(key), key, int(i)};
        }
    });

    if (threads > 1)
        sortByKeysOnThreads(entries, threads, descending);
    else
        sortByKeys(entries.data(), entries.data() + entries.size(), 0, descending);
    std::vector<int> rows;
    rows.reserve(entries.size());
    for (const SortEntry& e : entries)
        rows.push_back(e.row);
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
    return order(
        int(texts.size()), [&texts](int row, QString& text) { text = texts[size_t(row)]; }, descending, locale);
}

std::vector<int> order(int count, const TextOf& textOf, bool descending, const QLocale& locale)
{
    if (plainCompare(locale)) {
        std::vector<QString> folded;
        folded.reserve(size_t(count));
        QString text;
        for (int row = 0; row < count; ++row) {
            textOf(row, text);
            folded.push_back(text.toCaseFolded());
        }
        return orderByTexts(folded, descending);
    }
    return orderByCollation(size_t(std::max(count, 0)), textOf, descending, locale);
}

int compare(const QString& a, const QString& b, const QLocale& locale)
{
    if (plainCompare(locale))
        return a.toCaseFolded().compare(b.toCaseFolded());
    const Collator collator(locale);
    std::vector<char> keyA;
    std::vector<char> keyB;
    collator.appendKey(a, keyA);
    collator.appendKey(b, keyB);
    return std::strcmp(keyA.data(), keyB.data());
}

} // namespace ListSort
