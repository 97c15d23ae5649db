# Writes the built-in language copy from the English texts: section "Lang" with the keys
# #0001 to #0324, the messages of the catalogue and the record files, #0390 to #0399 and
# #0420 to #0429, and the client's messages #0430 to #0439 (no series names), for the
# program's "INI" resource.
# Usage: awk -f builtin-language.awk LangWard.en.ini > LangWard.builtin.ini
BEGIN { printf "[Lang]\r\nname=English\r\nVer=1.0.0.9\r\n" }
/^#[0-9][0-9][0-9][0-9]=/ {
  number = substr($0, 2, 4) + 0
  if ((number >= 1 && number <= 324) || (number >= 390 && number <= 399) || (number >= 420 && number <= 439)) printf "%s\r\n", $0
}
