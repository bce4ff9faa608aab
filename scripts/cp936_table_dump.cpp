// Writes src/text/cp936_table.inc: Windows' own conversion of every
// double-byte character of code page 936 to UTF-16, as the table the core
// carries. Built with MinGW-w64 and run under Windows or Wine by
// scripts/cp936-table.sh.
#include <windows.h>

#include <cstdio>

int main() {
  std::printf(
      "// Code page 936 as Windows converts it (MultiByteToWideChar with\n"
      "// MB_ERR_INVALID_CHARS): the UTF-16 unit of the double-byte character\n"
      "// lead, trail at [(lead - 0x81) * 191 + (trail - 0x40)], for leads 0x81\n"
      "// to 0xFE and trails 0x40 to 0xFE; 0 where the pair is no character.\n"
      "// Written by scripts/cp936-table.sh; do not edit.\n");
  int column = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      wchar_t out[2] = {0, 0};
      const int n =
          MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, in, 2, out, 2);
      std::printf("0x%04X,%s", n == 1 ? static_cast<unsigned>(out[0]) : 0u,
                  ++column % 10 == 0 ? "\n" : " ");
    }
  }
  std::printf("\n");
  return 0;
}
