// CPublicSet's text helpers.
#include <cstdio>
#include <vector>

#include "panelkit/records/CPublicSet.h"
#include "panelkit/CQivDomainToIP.h"
#include "panelkit/records/FieldText.h"

namespace {

constexpr int kMinTimeTextLength = 7;

// True when alias a exceeds alias b: at the first differing position within the shorter
// length, a's byte is greater as a signed 8-bit number.
bool Exceeds(const CString& a, const CString& b) {
  const int shorter = a.GetLength() < b.GetLength() ? a.GetLength() : b.GetLength();
  for (int i = 0; i < shorter; ++i) {
    // Signed bytes rank 0x80 and up below ASCII: 0xC4 counts as -60, so 'A' (65) exceeds it.
    const auto x = static_cast<signed char>(a[i]);
    const auto y = static_cast<signed char>(b[i]);
    if (x != y) return x > y;
  }
  // A shared prefix is a tie: neither "cam" nor "cam10" exceeds the other.
  return false;
}

}  // namespace

bool CPublicSet::IsFieldText(const char* text) { return panelkit::IsFieldText(text); }

CString CPublicSet::GetFieldValue(CString field, CString text) {
  std::string value;
  if (!panelkit::FieldValue(text.Str(), field.Str(), &value)) return CString();
  return CString(value);
}

int CPublicSet::StrToTime(CString text, CTime& out) {
  if (text.GetLength() < kMinTimeTextLength) return 0;
  int year = -1, month = -1, day = -1, hour = -1, minute = -1, second = -1;
  // A blank in the format matches any run of white space, so one space or three are alike; text
  // after the seconds is ignored.
  if (std::sscanf(text, "%d-%d-%d   %d:%d:%d", &year, &month, &day, &hour, &minute, &second) != 6) {
    return 0;
  }
  if (year < 0) return 0;
  const CTime time(year, month, day, hour, minute, second);
  if (!time.IsValid()) return 0;
  out = time;
  return 1;
}

void CPublicSet::UpdateOrder(CStringArray& values) {
  std::vector<CString> texts, aliases;
  for (int i = 0; i < values.GetSize(); ++i) {
    texts.push_back(values[i]);
    // An empty alias is never exceeded, so a text without one is moved as soon as the scan reaches
    // it.
    aliases.push_back(GetFieldValue("dev_alias", values[i]));
  }
  CStringArray ordered;
  // Each round moves the first text whose alias no later one exceeds, so aliases b, a, c come out
  // as c, b, a. The last text has no later one, so pick stays in range.
  while (!texts.empty()) {
    size_t pick = 0;
    for (; pick < texts.size(); ++pick) {
      bool exceeded = false;
      for (size_t later = pick + 1; later < texts.size() && !exceeded; ++later) {
        exceeded = Exceeds(aliases[later], aliases[pick]);
      }
      if (!exceeded) break;
    }
    ordered.Add(texts[pick]);
    texts.erase(texts.begin() + static_cast<std::ptrdiff_t>(pick));
    aliases.erase(aliases.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  values.RemoveAll();
  values.InsertAt(0, &ordered);
}

int CPublicSet::IsDelPanTm() {
  const CTime now = CTime::GetCurrentTime();
  // True during four seconds of a day: 23:58:58, 23:58:59, 23:59:58 and 23:59:59.
  return now.GetHour() >= 23 && now.GetMinute() >= 58 && now.GetSecond() >= 58 ? 1 : 0;
}

int CPublicSet::TrandomainToIp(const char* domain, char* out) {
  if (!out) return 0;
  // Emptied first because the result is judged from out itself: still empty after the attempt
  // means 0.
  out[0] = '\0';
  CQivDomainToIP resolver;
  if (resolver.InitSocket()) resolver.DoMainToIP(domain, out);
  return out[0] != '\0' ? 1 : 0;
}
