#include "number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace number_text {

namespace {

constexpr int kSignificant = 17;
// The most digits a rounded magnitude has: the integer places of the
// largest double and the most decimals a field can have.
constexpr int kMostDigits = 309 + 256;

// Digits of |value| rounded to `decimals` places, without sign or point:
// the integer part and the decimals as one digit string, at least
// decimals + 1 characters. Held in place: numbers are written by the
// million.
struct Rounded {
  std::array<char, kMostDigits + 1> digits;
  int size = 0;
  bool zero = true;

  void prepend(char digit, int count) {
    std::memmove(digits.data() + count, digits.data(), static_cast<std::size_t>(size));
    std::fill_n(digits.data(), count, digit);
    size += count;
  }
  void roundUp() {
    int i = size - 1;
    while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9')
      digits[static_cast<std::size_t>(i--)] = '0';
    if (i >= 0)
      ++digits[static_cast<std::size_t>(i)];
    else
      prepend('1', 1);
  }
};

bool roundsUp(const char* sig, int next) {
  if (next >= kSignificant) return false;
  if (sig[next] >= '5') return true;
  if (sig[next] != '4' || next >= kSignificant - 1) return false;
  for (int i = next + 1; i < kSignificant - 1; ++i)
    if (sig[i] != '9') return false;
  return sig[kSignificant - 1] >= '2';
}

// The rounding of a magnitude below 10^9 at the written place, taken from
// its scaled double where that cannot differ from the rule on its 17
// significant digits: the scaling errs by less than 2e-7, the 17 digits by
// less than 1e-7, and the rule's case of a 4 followed by nines lies within
// 1e-6 of the half. So a fraction farther than 2e-6 from the half rounds
// alike. False, and `out` untouched, when the way is not safe.
bool roundedDirectly(double magnitude, int decimals, Rounded& out) {
  if (decimals >= static_cast<int>(std::size(kExactPowersOfTen))) return false;
  const double scaled = magnitude * kExactPowersOfTen[decimals];
  if (!(scaled < 1e9)) return false;
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;
  if (std::fabs(fraction - 0.5) <= 2e-6) return false;
  const auto rounded = static_cast<long long>(whole) + (fraction > 0.5 ? 1 : 0);
  char* const digits = out.digits.data();
  out.size =
      static_cast<int>(std::to_chars(digits, digits + out.digits.size(), rounded).ptr - digits);
  if (out.size < decimals + 1) out.prepend('0', decimals + 1 - out.size);
  out.zero = rounded == 0;
  return true;
}

Rounded roundMagnitude(double magnitude, int decimals) {
  Rounded out;
  decimals = std::clamp(decimals, 0, kMostDigits - 309);
  if (magnitude == 0 || !std::isfinite(magnitude)) {
    out.prepend('0', decimals + 1);
    return out;
  }
  if (roundedDirectly(magnitude, decimals, out)) return out;
  // to_chars, unlike printf, never follows the locale's decimal comma.
  char buffer[40];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                 std::chars_format::scientific, kSignificant - 1)
                       .ptr;
  const std::string_view form(buffer, static_cast<std::size_t>(end - buffer));
  const std::size_t e = form.find('e');
  char sig[kSignificant];
  int sigSize = 0;
  for (char c : form.substr(0, e))
    if (c != '.') sig[sigSize++] = c;
  int exponent = 0;
  std::from_chars(form.data() + e + (form[e + 1] == '+' ? 2 : 1), end, exponent);
  // `kept` significant digits reach down to the last written place.
  const int kept = exponent + 1 + decimals;
  if (kept > 0) {
    const int copied = std::min(kept, kSignificant);
    std::copy_n(sig, copied, out.digits.begin());
    std::fill_n(out.digits.begin() + copied, kept - copied, '0');
    out.size = kept;
  }
  if (kept >= 0 && roundsUp(sig, kept)) out.roundUp();
  if (out.size < decimals + 1) out.prepend('0', decimals + 1 - out.size);
  out.zero = std::all_of(out.digits.begin(), out.digits.begin() + out.size,
                         [](char c) { return c == '0'; });
  return out;
}

// The number without padding: sign, integer part, point and decimals.
Text bare(const Rounded& rounded, bool negative, int decimals) {
  const std::string_view digits(rounded.digits.data(), static_cast<std::size_t>(rounded.size));
  const std::size_t integerDigits = digits.size() - static_cast<std::size_t>(decimals);
  Text out;
  out.reserve(digits.size() + 2);
  if (negative && !rounded.zero) out += '-';
  out.append(digits.substr(0, integerDigits));
  if (decimals > 0) out.append(1, '.').append(digits.substr(integerDigits));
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
  out.insert(0, static_cast<std::size_t>(width) - out.size(), ' ');
  return out;
}

Text zeroPadded(double value, int width, int decimals) {
  Text out = trimmed(value, width, decimals);
  if (out.front() == '*') return out;
  const bool negative = out.front() == '-';
  out.insert(negative ? 1 : 0, static_cast<std::size_t>(width) - out.size(), '0');
  return out;
}

}  // namespace number_text
