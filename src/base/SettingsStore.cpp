#include "base/SettingsStore.h"

#include "base/AppInfo.h"
#include "base/RunTimeErrors.h"

#include <QHash>
#include <QLocale>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSettings>

#include <cmath>
#include <limits>
#include <memory>
#include <type_traits>

namespace {

Q_LOGGING_CATEGORY(lcSettings, "tarnwick.settings")

QString& customFilePath()
{
    static QString path;
    return path;
}

// QSettings treats "/" (and in INI files "\") inside a name as a separator, so a key carries
// them escaped; "%" is escaped first so that the escape reads back unchanged.
QString escapedName(const QString& name)
{
    QString out = name;
    out.replace(u'%', QStringLiteral("%25"));
    out.replace(u'/', QStringLiteral("%2F"));
    out.replace(u'\\', QStringLiteral("%5C"));
    return out;
}

// The parts of a section name: "\" nests sections and so does "/", so that a section such as
// "ScanOptions/IncludeFiles" reads in the file as the group [ScanOptions] with the keys
// "IncludeFiles\0", ... and no section name needs an escape of its own.
QStringList sectionParts(const QString& section)
{
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    return section.split(separators);
}

// The QSettings key of a section and key: the parts of the section become nested groups.
QString addressOf(const QString& section, const QString& key)
{
    if (section.isEmpty() || key.isEmpty())
        RunTimeError::raise(RunTimeError::InvalidCall, QStringLiteral("empty settings section or key"));
    QStringList parts = sectionParts(section);
    parts << escapedName(key);
    return parts.join(u'/');
}

// Earlier versions kept a "/" inside a section name as the escape "%2F" (and "%" as "%25",
// "\" as "%5C"), which the INI file showed escaped once more ("[ScanOptions%252FIncludeFiles]").
// The address such a key has now; the same address when nothing of it was escaped.
QString currentAddressOf(const QString& written)
{
    QStringList parts = written.split(u'/');
    const QString key = parts.takeLast();
    bool escaped = false;
    QStringList section;
    for (const QString& part : parts) {
        if (!part.contains(u'%')) {
            section << part;
            continue;
        }
        escaped = true;
        section << sectionParts(QString::fromUtf8(QByteArray::fromPercentEncoding(part.toUtf8())));
    }
    if (!escaped)
        return written;
    section << key;
    return section.join(u'/');
}

// The stored text of a key; nothing when the key is missing or holds no text.
std::optional<QString> stored(QSettings& settings, const QString& address)
{
    const QVariant v = settings.value(address);
    if (!v.isValid())
        return std::nullopt;
    // An unquoted text with commas, written by hand, reads as a list.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(u',');
    if (!v.canConvert<QString>())
        return std::nullopt;
    return v.toString();
}

void checkWritten(QSettings& settings)
{
    settings.sync();
    if (settings.status() == QSettings::AccessError)
        RunTimeError::raise(RunTimeError::PathFileAccess, settings.fileName());
}

// The store object of the open batch, shared by every operation until the batch ends.
struct OpenBatch {
    std::unique_ptr<QSettings> settings;
    int depth = 0;
};

OpenBatch& openBatch()
{
    static OpenBatch batch;
    return batch;
}

// The store for one operation: the open batch's, or one of its own that reaches the file
// as soon as the operation has written.
class Access {
public:
    Access()
    {
        if (openBatch().settings) {
            m_settings = openBatch().settings.get();
        } else {
            m_own.emplace(SettingsStore::filePath(), QSettings::IniFormat);
            m_settings = &*m_own;
        }
    }
    QSettings& operator*() { return *m_settings; }
    QSettings* operator->() { return m_settings; }
    void written()
    {
        if (m_own)
            checkWritten(*m_own);
    }

private:
    std::optional<QSettings> m_own;
    QSettings* m_settings = nullptr;
};

void logFallback(const QString& section, const QString& key, const QString& text, const char* kind)
{
    qCWarning(lcSettings).noquote() << QStringLiteral(
                                           "Setting %1\\%2 holds \"%3\", which is not %4; its default is used.")
                                           .arg(section, key, text, QLatin1String(kind));
}

} // namespace

namespace SettingsStore {

QString filePath()
{
    if (!customFilePath().isEmpty())
        return customFilePath();
    static const QString defaultPath =
        QSettings(QSettings::IniFormat, QSettings::UserScope, AppInfo::AppTitle, AppInfo::AppTitle).fileName();
    return defaultPath;
}

void setFilePath(const QString& path)
{
    customFilePath() = path;
}

void upgradeSectionNames()
{
    Access settings;
    struct Move {
        QString from;
        QString to;
        QVariant value;
    };
    std::vector<Move> moves;
    for (const QString& key : settings->allKeys()) {
        const QString to = currentAddressOf(key);
        if (to != key)
            moves.push_back({key, to, settings->value(key)});
    }
    if (moves.empty())
        return;
    // A value under the old name was written after this version last ran (else it would have
    // been moved then), so it is the one the user set last.
    for (const Move& m : moves)
        settings->remove(m.from);
    for (const Move& m : moves)
        settings->setValue(m.to, m.value);
    settings.written();
}

QString read(const QString& section, const QString& key, const QString& def)
{
    const QString address = addressOf(section, key);
    Access settings;
    return stored(*settings, address).value_or(def);
}

void write(const QString& section, const QString& key, const QString& value)
{
    const QString address = addressOf(section, key);
    Access settings;
    settings->setValue(address, value);
    settings.written();
}

void remove(const QString& section, const QString& key)
{
    const QString address = addressOf(section, key);
    Access settings;
    if (!settings->contains(address))
        return;
    // QSettings removes a key together with everything nested below a section of the same
    // name; those belong to someone else and are put back.
    QHash<QString, QVariant> nested;
    settings->beginGroup(address);
    for (const QString& k : settings->allKeys())
        nested.insert(k, settings->value(k));
    settings->endGroup();
    settings->remove(address);
    for (auto it = nested.cbegin(); it != nested.cend(); ++it)
        settings->setValue(address + u'/' + it.key(), it.value());
    settings.written();
}

QStringList readList(const QString& section, int first, int limit)
{
    Access settings;
    QStringList out;
    for (int i = 0; i < limit; ++i) {
        const QString text = stored(*settings, addressOf(section, QString::number(first + i))).value_or(QString());
        if (text.isEmpty())
            break;
        out << text;
    }
    return out;
}

QStringList keys(const QString& section)
{
    Access settings;
    settings->beginGroup(sectionParts(section).join(u'/'));
    QStringList out;
    for (const QString& key : settings->childKeys())
        out << QString::fromUtf8(QByteArray::fromPercentEncoding(key.toUtf8()));
    settings->endGroup();
    return out;
}

Batch::Batch()
{
    OpenBatch& batch = openBatch();
    if (batch.depth++ == 0)
        batch.settings = std::make_unique<QSettings>(filePath(), QSettings::IniFormat);
}

Batch::~Batch()
{
    OpenBatch& batch = openBatch();
    if (--batch.depth > 0)
        return;
    // Nothing may be thrown here; commit() is the place to learn of a failure.
    batch.settings->sync();
    batch.settings.reset();
}

void Batch::commit()
{
    checkWritten(*openBatch().settings);
}

// --- conversions ---

namespace {

// A number as this version writes it, or as an earlier one wrote it; nothing for a text that
// is no finite number.
std::optional<double> numberFromText(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    double v = t.toDouble(&ok);
    // A decimal comma: no version wrote group separators, so one comma stands before the
    // decimals.
    if (!ok && t.count(u',') == 1 && !t.contains(u'.'))
        v = QString(t).replace(u',', u'.').toDouble(&ok);
    // The user's locale, in which earlier versions wrote their decimal numbers (its own
    // digits, say).
    if (!ok) {
        QLocale locale = QLocale::system();
        locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
        v = locale.toDouble(t, &ok);
    }
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

bool isNumberText(const QString& text)
{
    return numberFromText(text).has_value();
}

std::optional<bool> flagFromText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    const std::optional<double> v = numberFromText(t);
    if (!v)
        return std::nullopt;
    return *v != 0;
}

QString flagText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

std::optional<qint64> wholeFromText(const QString& text, qint64 min, qint64 max)
{
    const std::optional<double> v = numberFromText(text);
    if (!v)
        return std::nullopt;
    const double whole = std::nearbyint(*v);
    if (whole < double(min) || whole > double(max))
        return std::nullopt;
    return qint64(whole);
}

std::optional<double> decimalFromText(const QString& text)
{
    return numberFromText(text);
}

QString decimalText(double value)
{
    return QString::number(value, 'g', 15);
}

// --- typed settings ---

template <class T> std::optional<T> Setting<T>::readStored() const
{
    const QString address = addressOf(m_section, m_key);
    Access settings;
    const std::optional<QString> text = stored(*settings, address);
    if constexpr (std::is_same_v<T, QString>) {
        return text;
    } else {
        if (!text || text->isEmpty())
            return std::nullopt;
        if constexpr (std::is_same_v<T, bool>) {
            if (const auto v = flagFromText(*text))
                return *v;
            logFallback(m_section, m_key, *text, "a flag");
        } else if constexpr (std::is_same_v<T, double>) {
            if (const auto v = decimalFromText(*text))
                return *v;
            logFallback(m_section, m_key, *text, "a number");
        } else {
            static_assert(std::is_integral_v<T>);
            if (const auto v = wholeFromText(*text, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()))
                return T(*v);
            logFallback(m_section, m_key, *text, "a whole number in range");
        }
        return std::nullopt;
    }
}

template <class T> T Setting<T>::read() const
{
    return readStored().value_or(m_default);
}

template <class T> void Setting<T>::write(const T& value) const
{
    if constexpr (std::is_same_v<T, QString>)
        SettingsStore::write(m_section, m_key, value);
    else if constexpr (std::is_same_v<T, bool>)
        SettingsStore::write(m_section, m_key, flagText(value));
    else if constexpr (std::is_same_v<T, double>)
        SettingsStore::write(m_section, m_key, decimalText(value));
    else
        SettingsStore::write(m_section, m_key, QString::number(value));
}

template class Setting<bool>;
template class Setting<qint16>;
template class Setting<qint32>;
template class Setting<double>;
template class Setting<QString>;

} // namespace SettingsStore
