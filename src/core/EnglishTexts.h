#pragma once
// Fills the interface texts (InterfaceTexts.h) in English.

namespace EnglishTexts {

// Assigns every literal text. Start-up calls it first of all.
void lngEng();

// Completes the table from the texts lngEng assigned: copies under second names, upper-case
// and capitalised forms, texts with a blank appended, and a few further literals. Must run
// right after lngEng.
void lngEng2();

} // namespace EnglishTexts
