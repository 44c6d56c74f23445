#pragma once
// Name comparisons that ignore letter case: one name against one file mask.

#include <QString>

namespace NameMatch {

// True when the whole name matches the whole mask, with the catalog's wildcards ("*", "?",
// "#", "[a-z]", "[!a-z]"; see JetLike) and letters in any case. A mask without wildcards
// matches only the same name. A mask that is not a valid pattern (an unclosed "[" or a
// range that runs downward) raises the invalid-pattern error (93); callers that take masks
// from the user check them first (Common::CheckPatternText).
bool IsLikeText(const QString& name, const QString& mask);

} // namespace NameMatch
