#pragma once

#include <QtGlobal>

// The 8-bit code page of the script files and of settings files copied from Windows.
namespace quillon {

// The character of a Windows-1252 byte. The five bytes the code page leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) keep their own value, as Windows converts them; 0xA0..0xFF equal
// Latin-1.
char16_t windows1252ToUnicode(uchar byte) noexcept;

// The Windows-1252 byte of a character, or -1 when the code page has none.
int unicodeToWindows1252(char16_t c) noexcept;

} // namespace quillon
