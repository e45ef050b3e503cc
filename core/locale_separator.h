#pragma once

// The user's decimal separator, as the C library resolves it from LC_ALL,
// LC_NUMERIC and LANG.

namespace drevalo {

// One UTF-16 unit from the locale's decimal point text (UTF-8). Falls back to '.'
// when the text is missing, not one character, or could be read as part of a number.
char16_t DecodeDecimalSeparator(const char* decimalPoint);

// Reads the separator of the user's locale (setlocale(LC_NUMERIC, "") and
// localeconv), then puts LC_NUMERIC back as it was.
char16_t UserDecimalSeparator();

} // namespace drevalo
