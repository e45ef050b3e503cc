#pragma once

// The UTF-8 character type the program takes before Qt starts. Qt 6.8 needs a character type
// (LC_CTYPE) in UTF-8; given another, as in the C locale, it switches to one itself and says so
// in four lines on standard error, at every start.

namespace drevalo {

// Called before Qt starts, makes that choice quietly, through the environment Qt's locale set-up
// reads: where the locale the environment names is installed but its encoding is not UTF-8,
// LC_CTYPE is set to the UTF-8 form of its character type (de_DE.ISO-8859-1 becomes
// de_DE.UTF-8), else to C.UTF-8. An LC_ALL, which would override it, is first spelled out into
// each category it stands for, so every other category (the decimal separator's LC_NUMERIC, the
// language's LC_MESSAGES) resolves as before. The C library's current locale is left as it was.
void TakeUtf8CharacterType();

} // namespace drevalo
