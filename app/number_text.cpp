#include "number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace number_text {

namespace {

constexpr int kSignificant = 17;

// Digits of |value| rounded to `decimals` places, without sign or point:
// the integer part and the decimals as one digit string.
struct Rounded {
  Text digits;  // at least decimals + 1 characters
  bool zero = true;
};

bool roundsUp(const Text& sig, int next) {
  if (next >= kSignificant) return false;
  if (sig[next] >= '5') return true;
  if (sig[next] != '4' || next >= kSignificant - 1) return false;
  for (int i = next + 1; i < kSignificant - 1; ++i)
    if (sig[i] != '9') return false;
  return sig[kSignificant - 1] >= '2';
}

Rounded roundMagnitude(double magnitude, int decimals) {
  Rounded out;
  if (magnitude == 0 || !std::isfinite(magnitude)) {
    out.digits.assign(decimals + 1, '0');
    return out;
  }
  // to_chars, unlike printf, never follows the locale's decimal comma.
  char buffer[40];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                 std::chars_format::scientific, kSignificant - 1).ptr;
  const std::string_view form(buffer, static_cast<std::size_t>(end - buffer));
  const std::size_t e = form.find('e');
  Text sig;
  for (char c : form.substr(0, e))
    if (c != '.') sig += c;
  int exponent = 0;
  std::from_chars(form.data() + e + (form[e + 1] == '+' ? 2 : 1), end, exponent);
  // `kept` significant digits reach down to the last written place.
  const int kept = exponent + 1 + decimals;
  Text digits = kept <= 0 ? Text() : sig.substr(0, std::min(kept, kSignificant));
  if (kept > kSignificant) digits.append(kept - kSignificant, '0');
  const bool up = kept >= 0 && roundsUp(sig, kept);
  if (up) {
    int i = static_cast<int>(digits.size()) - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i >= 0) ++digits[i];
    else digits.insert(digits.begin(), '1');
  }
  if (static_cast<int>(digits.size()) < decimals + 1)
    digits.insert(0, decimals + 1 - digits.size(), '0');
  out.zero = digits.find_first_not_of('0') == Text::npos;
  out.digits = digits;
  return out;
}

// The number without padding: sign, integer part, point and decimals.
Text bare(const Rounded& rounded, bool negative, int decimals) {
  Text out = negative && !rounded.zero ? "-" : "";
  const std::size_t integerDigits = rounded.digits.size() - decimals;
  out += rounded.digits.substr(0, integerDigits);
  if (decimals > 0) out.append(".").append(rounded.digits, integerDigits);
  return out;
}

Text stars(int width) { return Text(static_cast<std::size_t>(std::max(width, 0)), '*'); }

}  // namespace

Text trimmed(double value, int width, int decimals) {
  const Rounded rounded = roundMagnitude(std::fabs(value), decimals);
  Text out = bare(rounded, std::signbit(value), decimals);
  return static_cast<int>(out.size()) > width ? stars(width) : out;
}

Text format(double value, int width, int decimals) {
  Text out = trimmed(value, width, decimals);
  return Text(width - out.size(), ' ') + out;
}

Text zeroPadded(double value, int width, int decimals) {
  Text out = trimmed(value, width, decimals);
  if (out.front() == '*') return out;
  const bool negative = out.front() == '-';
  Text padded = negative ? "-" : "";
  padded.append(width - out.size(), '0').append(out, negative ? 1 : 0);
  return padded;
}

}  // namespace number_text
