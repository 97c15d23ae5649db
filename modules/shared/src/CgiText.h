#pragma once
#include <string>

// Texts of the camera's CGI requests and replies. Replies are script lines such as
// var alias='cam1'; and values are cut out of them by key.
namespace camshared {

// The value after key (plus one character, the '=') up to the next ';', single quotes removed
// (and double quotes when asked: L cameras quote with them too). Empty when the key is missing
// or starts the text.
std::string ExtractCgiValue(const std::string& text, const std::string& key, bool dropDoubleQuotes = false);

// As ExtractCgiValue for a reply the caller has upper-cased: the key is upper-cased too; without
// a ';' the value runs to the end of the text.
std::string ExtractUpperCgiValue(const std::string& upperText, const std::string& key);

// The text between the start marker (found anywhere, also at 0) and the next end marker (or the
// end of the text), single quotes removed.
std::string ExtractBetween(const std::string& text, const std::string& start, const std::string& end);

std::string UpperCase(std::string text);

// A query value: letters, digits and "-_.~" stay, every other byte becomes %XX.
std::string PercentEncode(const std::string& text);

}  // namespace camshared

// The B-series module names the shared parts as its own.
namespace bseries {
using namespace camshared;
}  // namespace bseries
