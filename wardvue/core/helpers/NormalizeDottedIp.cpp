/*
 * Reads each part between the dots as a decimal number ("010" is 10, not octal 8) and joins them
 * again; the address is written only once every part has been read.
 */
#include <cstdio>

#include "helpers/ClientHelpers.h"

int NormalizeDottedIp(CString* address) {
  if (!address) return 0;
  CStringArray parts;
  SplitString(*address, &parts, '.');
  if (parts.GetSize() < 4) return 0;
  CString rewritten;
  for (int i = 0; i < parts.GetSize(); ++i) {
    int number = -1;
    if (std::sscanf(parts[i], "%d", &number) != 1 || number == -1) return 0;
    CString part;
    part.Format(i ? ".%d" : "%d", number);
    rewritten += part;
  }
  *address = rewritten;
  return 1;
}
