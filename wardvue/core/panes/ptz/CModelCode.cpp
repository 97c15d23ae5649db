/*
 * Reads a stored model code in two ways. GetCapability searches for a letter and takes the digit
 * after it, while the preset, home/stop, variant and F-digit questions read fixed positions in an
 * uppercase copy. The two agree only while the code keeps its usual letter order.
 */
#include "panes/ptz/CModelCode.h"

#include <cctype>

namespace {

constexpr char kLetters[] = "CFSZNPLV";
constexpr int kColours[CModelCode::kColourRows][CModelCode::kColourValues] = {
    {0, 94, 37, 255}, {120, 150, 140, 255}, {80, 50, 0, 255}};
constexpr const char* kResolutions[CModelCode::kResolutionLists] = {
    "640X480\n320X240\n160X120", "D1\nCIF\nQCIF", "1280X720\n640X360\n320X180"};

char At(const std::string& text, size_t index) { return index < text.size() ? text[index] : '\0'; }

}  // namespace

std::string CModelCode::Upper() const {
  std::string upper = code_;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

bool CModelCode::IsGeneric() const {
  const std::string upper = Upper();
  return upper == "QV880" || upper == "C1F1S0Z0N1P0L0V0";
}

int CModelCode::GetCapability(int index) const {
  if (code_.empty()) return -1;
  // Must precede the letter search: "QV880" contains a V followed by 8, so index 7 would otherwise
  // give 8, not 9.
  if (IsGeneric()) return 9;
  if (index < 0 || index > 7) return -1;
  const size_t letter = code_.find(kLetters[index]);
  if (letter == std::string::npos) return -1;
  const char digit = At(code_, letter + 1);
  return (digit >= '0' && digit <= '9') ? digit - '0' : -1;
}

bool CModelCode::AllowsPresets() const {
  const std::string upper = Upper();
  if (upper.size() <= 7) return false;
  // Positions 1 and 7 are the C and Z digits: "C1F1S0Z3" and "C5F1S0Z0" pass, "C1F1S0Z0" does not.
  return upper[7] == '3' || (upper[1] == '5' && upper[7] == '0');
}

bool CModelCode::DisablesHomeStop() const {
  if (code_.empty() || IsGeneric()) return false;
  const std::string upper = Upper();
  if (upper.size() < 6) return false;
  // A code of 6 or 7 characters gives '\0' here, which counts as different from '0'.
  const char z = At(upper, 7);
  const char s = upper[5];
  return z != '0' && (s == '1' || s == '2' || s == '3');
}

int CModelCode::GetVariant() const {
  if (code_.empty() || IsGeneric() || code_.size() < 6) return 0;
  const std::string upper = Upper();
  // Tested before the S digit, so "C5F1S3" gives 11, not 3.
  if (upper[1] == '5') return 11;
  switch (upper[5]) {
    case '1': case '2': case '3': case '7': case '8': return upper[5] - '0';
    default: return 0;
  }
}

int CModelCode::GetFDigit() const {
  if (code_.size() <= 3) return 1;
  return Upper()[3] - '0';
}

int CModelCode::DefaultColour(int row, int value) {
  if (row < 0 || row >= kColourRows || value < 0 || value >= kColourValues) return 0;
  return kColours[row][value];
}

const char* CModelCode::ResolutionList(int list) {
  return (list >= 0 && list < kResolutionLists) ? kResolutions[list] : "";
}
