/*
 * Cuts texts to a length in UTF-16 units; the overload taking names gets that length from the
 * schema.
 */
#include "catalog/CatalogFields.h"

#include "catalog/CatalogSchema.h"

namespace CatalogFields {

QStringView fitToField(QStringView text, qsizetype maxLength)
{
    if (text.size() <= maxLength)
        return text;
    qsizetype n = maxLength;
    // With maxLength 3, "ab" plus an emoji keeps 2 units.
    if (n > 0 && text[n - 1].isHighSurrogate())
        --n;
    return text.first(n);
}

QString fitToField(const QString& text, QStringView table, QStringView field)
{
    const qsizetype size = CatalogSchema::table(table).field(field)->size;
    return size > 0 && text.size() > size ? fitToField(QStringView(text), size).toString() : text;
}

} // namespace CatalogFields
