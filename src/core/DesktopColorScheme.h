#pragma once
// The colour scheme of the desktop's visual style, turned into the kind code by which the
// default window skin is chosen. This desktop has no visual style with a colour scheme of
// that kind: the scheme cannot be read, the kind is -1 and the name says so. Tests give a
// scheme of their own.

#include <QString>

#include <functional>
#include <optional>

namespace DesktopColorScheme {

// Kind codes: the scheme cannot be read or is none of the three below; "NormalColor" on a
// system of the NT 6 family, on any other system; "HomeStead"; "Metallic".
constexpr qint16 ThemeUnknown = -1;
constexpr qint16 ThemeNormalColorNT6 = 10;
constexpr qint16 ThemeNormalColor = 1;
constexpr qint16 ThemeHomeStead = 2;
constexpr qint16 ThemeMetallic = 3;

// The name of the scheme in force: the text up to its first blank, without NUL characters
// and trimmed; "None" when that is empty; "Can not read theme (if any)." when no visual
// style can be read.
QString GetThemeColorName();
// The kind code of the scheme in force (the name compared exactly, case included).
qint16 GetThemeColorKind();

// The same for a scheme text as the system gives it (nothing: no visual style can be read)
// and, for the kind, whether the system is of the NT 6 family.
QString ThemeColorNameOf(const std::optional<QString>& schemeText);
qint16 ThemeColorKindOf(const std::optional<QString>& schemeText, bool nt6);

// Tests: the scheme text that the system would give (nothing = no visual style); an empty
// function restores the desktop's answer.
void setColorSchemeSource(std::function<std::optional<QString>()> source);

} // namespace DesktopColorScheme
