#pragma once
// Texts from outside (a volume's label, a name typed by the user, a title from the CD
// database) cut to the size of the catalog's text fields, so that one long text cannot cost
// a whole write.

#include <QString>
#include <QStringView>

namespace CatalogFields {

// The first characters of text, at most maxLength UTF-16 units and never half a surrogate
// pair: how a text from outside fits a field of maxLength characters.
QStringView fitToField(QStringView text, qsizetype maxLength);
// The text cut to the size of the field of that table (CatalogSchema); a field without a size
// keeps the text whole.
QString fitToField(const QString& text, QStringView table, QStringView field);

} // namespace CatalogFields
