#include "core/NameMatch.h"

#include "base/RunTimeErrors.h"
#include "platform/JetLike.h"

namespace NameMatch {

bool IsLikeText(const QString& name, const QString& mask)
{
    const JetLike pattern(mask);
    if (!pattern.isValid())
        RunTimeError::raise(RunTimeError::InvalidPattern, mask);
    return pattern.matches(name);
}

} // namespace NameMatch
