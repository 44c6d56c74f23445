#pragma once
// Texts that the file lists, the disk list and the search results show alike in their cells.

#include <QString>
#include <QTime>

#include <optional>

namespace ListCells {

// A cell without a value shows one blank.
inline const QString Blank = QStringLiteral(" ");
// The size cell's mark of an audio track, whose cell shows its duration instead.
inline const QString AudioMark = QStringLiteral("a");
// The name whose icon stands for an audio track.
inline const QString AudioName = QStringLiteral("w.cda");

// A track's duration as "h:mm:ss"; a blank when it has none.
inline QString durationText(const std::optional<QTime>& duration)
{
    return duration ? duration->toString(QStringLiteral("h:mm:ss")) : Blank;
}

} // namespace ListCells
