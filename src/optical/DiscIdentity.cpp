#include "optical/DiscIdentity.h"

#include "base/RunTimeErrors.h"
#include "optical/Cddb.h"
#include "optical/OpticalTrays.h"
#include "platform/VolumeLayer.h"
#include "state/CatalogState.h"

namespace {

// The code of a drive that holds no readable disc (the system's "no medium found").
constexpr qint32 NoMedium = 123;

DiscIdentity::TocEntry entryOf(const TocTrack& t)
{
    return {t.minute, t.second, t.frame, t.frames()};
}

qint32 digitSum(qint32 x)
{
    qint32 sum = 0;
    for (; x > 0; x /= 10)
        sum += x % 10;
    return sum;
}

} // namespace

QString DiscIdentity::PadWithZeros(const QString& text, int width)
{
    return text.size() >= width ? text : QString(width - text.size(), u'0') + text;
}

void DiscIdentity::Init(const QString& sDrive)
{
    m_errorCode = 0;
    m_drive = sDrive;
    const QString device = OpticalTrays::OpticalDevice(sDrive);
    const std::optional<TableOfContents> toc =
        device.isEmpty() ? std::nullopt : VolumeLayer::current().optical().tableOfContents(device);
    if (!toc) {
        m_errorCode = NoMedium;
        return;
    }

    QList<TocEntry> table;
    for (const TocTrack& t : toc->tracks)
        table << entryOf(t);
    table << entryOf(toc->leadOut);
    m_trackCount = qint16(toc->tracks.size());
    const TocEntry& first = table.first();
    const TocEntry& lead = table.last();
    m_playingTime = (lead.minute * 60 + lead.second) - (first.minute * 60 + first.second);
    qint32 checksum = 0;
    for (qsizetype i = 0; i < m_trackCount; ++i)
        checksum += digitSum(table[i].minute * 60 + table[i].second);
    m_table = table;
    m_discId =
        (PadWithZeros(QString::number(checksum % 255, 16), 2) + PadWithZeros(QString::number(m_playingTime, 16), 4) +
         PadWithZeros(QString::number(m_trackCount, 16), 2))
            .toLower();
}

QString DiscIdentity::QueryString() const
{
    if (!m_table)
        RunTimeError::raise(RunTimeError::SubscriptOutOfRange);
    QString query = QStringLiteral("cddb+query+") + m_discId + u'+' + QString::number(m_trackCount);
    for (qsizetype i = 0; i < m_trackCount; ++i)
        query += u'+' + QString::number((*m_table)[i].frameOffset);
    const TocEntry& lead = m_table->last();
    query += u'+' + QString::number(lead.minute * 60 + lead.second);
    LastCDDBQuery = query;
    return query;
}
