#include "scan/ScanRecords.h"

#include "catalog/CatalogFields.h"

#include <algorithm>
#include <cstring>

void ScanElementStore::grow()
{
    if (m_size < capacity())
        return;
    m_blocks.reserve(m_blocks.size() + 1);
    m_blocks.push_back(std::make_unique<ScanElementRecord[]>(BlockRecords));
}

ScanElementRecord& ScanElementStore::append()
{
    Q_ASSERT(m_size < capacity());
    ScanElementRecord& r = (*this)[m_size++];
    r = ScanElementRecord();
    return r;
}

void ScanElementStore::setName(ScanElementRecord& record, QStringView name, qsizetype maxLength)
{
    const QStringView kept = CatalogFields::fitToField(name, std::min<qsizetype>(maxLength, 0xFFFF));
    const qsizetype n = kept.size();
    if (n > m_textFree) {
        m_texts.reserve(m_texts.size() + 1);
        const qsizetype block = std::max(TextBlock, n);
        m_texts.push_back(std::make_unique_for_overwrite<char16_t[]>(size_t(block)));
        m_textNext = m_texts.back().get();
        m_textFree = block;
    }
    std::memcpy(m_textNext, kept.utf16(), size_t(n) * sizeof(char16_t));
    record.name = m_textNext;
    record.nameLength = quint16(n);
    m_textNext += n;
    m_textFree -= n;
}

void ScanElementStore::setAudio(ScanElementRecord& record, ScanAudioFields fields)
{
    m_audio.push_back(std::move(fields));
    record.audioIndex = qint32(m_audio.size() - 1);
}

const ScanAudioFields* ScanElementStore::audio(const ScanElementRecord& record) const
{
    return record.audioIndex < 0 ? nullptr : &m_audio[size_t(record.audioIndex)];
}

void ScanElementStore::clear()
{
    std::vector<std::unique_ptr<ScanElementRecord[]>>().swap(m_blocks);
    std::vector<std::unique_ptr<char16_t[]>>().swap(m_texts);
    std::vector<ScanAudioFields>().swap(m_audio);
    m_textNext = nullptr;
    m_textFree = 0;
    m_size = 0;
}
