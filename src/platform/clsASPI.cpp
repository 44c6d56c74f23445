#include "platform/clsASPI.h"

#include "core/RunTimeErrors.h"

QString clsASPI::DriveHandle(qint16)
{
    RunTimeError::raise(RunTimeError::SubscriptOutOfRange);
}
