/*
 * Answers a request for any drive's handle with a run-time error.
 */
#include "platform/AbsentScsiLayer.h"

#include "base/RunTimeErrors.h"

QString AbsentScsiLayer::DriveHandle(qint16)
{
    RunTimeError::raise(RunTimeError::SubscriptOutOfRange);
}
