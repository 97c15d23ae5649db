/*
 * Closes the text with a separator, then cuts before each one: "a,,b" gives "a", an empty part and
 * "b", while "a" and "a," both give one part.
 */
#include "helpers/ClientHelpers.h"

void SplitString(CString text, CStringArray* parts, char separator) {
  if (!parts || text.IsEmpty()) return;
  parts->RemoveAll();
  if (text[text.GetLength() - 1] != separator) text += separator;
  int start = 0;
  for (int end = text.Find(separator); end >= 0; end = text.Find(separator, start)) {
    parts->Add(text.Mid(start, end - start));
    start = end + 1;
  }
}
