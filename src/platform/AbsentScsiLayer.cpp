#include "platform/AbsentScsiLayer.h"

#include "core/RunTimeErrors.h"

QString AbsentScsiLayer::DriveHandle(qint16)
{
    RunTimeError::raise(RunTimeError::SubscriptOutOfRange);
}
