// The number forms against independent oracles: an exact-decimal model of
// the general form, the C library's reader in the "C" locale, a table made by
// a separate model of the number forms (tests/data/number_format.tsv), and a
// count of the heap memory each call takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <new>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "text/number.h"

// ---------------------------------------------------------------------------
// Counting the heap: every operator new of this test program goes through
// here, so a test can see how many bytes one call takes.
// ---------------------------------------------------------------------------
namespace {
std::atomic<std::size_t> g_allocations{0};
std::atomic<std::size_t> g_allocated_bytes{0};
}  // namespace

void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  g_allocated_bytes.fetch_add(size, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// g++ 12 takes the free() of a replaced operator delete for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace sumora {
namespace {

double FromBits(std::uint64_t bits) { return std::bit_cast<double>(bits); }
std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }

// ---------------------------------------------------------------------------
// The general form from the exact decimal expansion, by string arithmetic.
// ---------------------------------------------------------------------------

// Rounds the digit string to n digits, half up on the digit after them; a
// carry out of the first digit adds one to the exponent.
void RoundDigits(std::string& digits, std::size_t n, int& exponent) {
  const bool up = digits.size() > n && digits[n] >= '5';
  digits.resize(n, '0');
  if (!up) return;
  std::size_t i = n;
  while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
  if (i == 0) {
    digits.insert(digits.begin(), '1');
    digits.resize(n);
    ++exponent;
  } else {
    ++digits[i - 1];
  }
}

std::string OracleGeneralForm(double value) {
  if (value == 0) return "0";
  // 767 significant digits hold the exact expansion of every double.
  char buffer[800];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                    std::chars_format::scientific, 766);
  std::string text(buffer, result.ptr);
  const std::size_t e_at = text.find('e');
  int exponent = std::stoi(text.substr(e_at + 1));
  std::string digits = text.substr(0, 1) + text.substr(2, e_at - 2);
  RoundDigits(digits, 17, exponent);
  RoundDigits(digits, 13, exponent);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out = value < 0 ? "-" : "";
  if (exponent < -4 || exponent >= 13) {
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    std::string magnitude = std::to_string(std::abs(exponent));
    while (magnitude.size() < 3) magnitude.insert(magnitude.begin(), '0');
    out += std::string("e") + (exponent < 0 ? "-" : "+") + magnitude;
  } else if (exponent >= 0) {
    std::string integer =
        digits.substr(0, std::min<std::size_t>(digits.size(), exponent + 1));
    integer.resize(exponent + 1, '0');
    out += integer;
    if (digits.size() > static_cast<std::size_t>(exponent + 1)) {
      out += "." + digits.substr(exponent + 1);
    }
  } else {
    out += "0." + std::string(-exponent - 1, '0') + digits;
  }
  return out;
}

void CheckGeneralForm(double value) {
  ASSERT_EQ(NumberToText(value), OracleGeneralForm(value))
      << std::hexfloat << value << " bits " << std::hex << Bits(value);
}

TEST(GeneralFormOracle, AgreesOnTheSpecRows) {
  // The oracle itself, on rows whose results are known.
  EXPECT_EQ(OracleGeneralForm(1.0 / 3), "0.3333333333333");
  EXPECT_EQ(OracleGeneralForm(9999999999999.5), "1e+013");
  EXPECT_EQ(OracleGeneralForm(-1.5e-7), "-1.5e-007");
  EXPECT_EQ(OracleGeneralForm(0.000123456789), "0.000123456789");
  EXPECT_EQ(OracleGeneralForm(1e12), "1000000000000");
}

TEST(GeneralFormOracle, AnyBitPattern) {
  std::mt19937_64 random(12345);
  for (int i = 0; i < 100000; ++i) {
    const double value = FromBits(random());
    if (!std::isfinite(value)) continue;
    CheckGeneralForm(value);
  }
}

TEST(GeneralFormOracle, EveryBinaryExponent) {
  // Powers of two, their neighbours and random significands in every binade,
  // subnormals included.
  std::mt19937_64 random(777);
  for (std::uint64_t biased = 0; biased < 2047; ++biased) {
    const std::uint64_t base = biased << 52;
    for (std::uint64_t low :
         {std::uint64_t{0}, std::uint64_t{1}, (std::uint64_t{1} << 52) - 1,
          random() & ((std::uint64_t{1} << 52) - 1),
          random() & ((std::uint64_t{1} << 52) - 1)}) {
      if (biased == 0 && low == 0) continue;
      CheckGeneralForm(FromBits(base | low));
      CheckGeneralForm(-FromBits(base | low));
    }
  }
}

TEST(GeneralFormOracle, TypicalMagnitudes) {
  std::mt19937_64 random(99);
  std::uniform_real_distribution<double> exponent(-20, 20);
  for (int i = 0; i < 100000; ++i) {
    CheckGeneralForm(std::pow(10.0, exponent(random)));
  }
}

TEST(GeneralFormOracle, HalvesAtThe14thDigit) {
  // Doubles nearest to 14-digit decimals ending in 5: the exact value lies a
  // hair above or below the half, and the 17-digit form decides.
  std::mt19937_64 random(4242);
  std::uniform_int_distribution<std::int64_t> head(1'000'000'000'000,
                                                   9'999'999'999'999);
  std::uniform_int_distribution<int> exponent(-30, 30);
  int up = 0;
  for (int i = 0; i < 50000; ++i) {
    const std::string text =
        std::to_string(head(random)) + "5e" + std::to_string(exponent(random));
    const double value = TextToNumber(text);
    CheckGeneralForm(value);
    up += OracleGeneralForm(value) !=
          OracleGeneralForm(std::nextafter(value, 0.0));
  }
  EXPECT_GT(up, 0);
}

TEST(GeneralFormOracle, ExactTiesAtThe18thDigit) {
  // odd * 2^q for -25 <= q <= -1 whose expansion has exactly 18 digits: the
  // 18th digit is a final 5 and the 17-digit form rounds it up. (Half up and
  // half even cannot give different 13 digits here: rounding down leaves an
  // even 17th digit, so no carry reaches the 14th. The rows check the exact
  // path where the bits shifted out are exactly one half.)
  std::mt19937_64 random(2718);
  int ties = 0;
  for (int q = -25; q <= -1; ++q) {
    std::uint64_t five_power = 1;
    for (int i = 0; i < -q; ++i) five_power *= 5;
    const std::uint64_t low = (100'000'000'000'000'000ULL + five_power - 1) /
                              five_power;  // 10^17 <= odd * 5^-q
    const std::uint64_t high = 999'999'999'999'999'999ULL / five_power;
    if (low > high || low >= (std::uint64_t{1} << 53)) continue;
    const std::uint64_t top =
        std::min<std::uint64_t>(high, (std::uint64_t{1} << 53) - 1);
    std::uniform_int_distribution<std::uint64_t> pick(low, top);
    for (int i = 0; i < 200; ++i) {
      const std::uint64_t odd = pick(random) | 1;
      if (odd > top) continue;
      CheckGeneralForm(std::ldexp(static_cast<double>(odd), q));
      ++ties;
    }
  }
  EXPECT_GT(ties, 1000);
}

// ---------------------------------------------------------------------------
// Reading against strtod in the "C" locale (the program never sets another).
// ---------------------------------------------------------------------------

double OracleRead(const std::string& digits, long long exponent) {
  const std::string normal = digits + "e" + std::to_string(exponent);
  return std::strtod(normal.c_str(), nullptr);
}

TEST(ReadOracle, RandomDecimalTexts) {
  std::mt19937_64 random(31415);
  std::uniform_int_distribution<int> length(1, 30);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> exponent(-360, 340);
  for (int i = 0; i < 200000; ++i) {
    // A mantissa of `n` significant digits with the point after `point` of
    // them (possibly with leading zeros after the point), then an exponent.
    const int n = length(random);
    std::string digits(1, static_cast<char>('1' + digit(random) % 9));
    for (int k = 1; k < n; ++k)
      digits += static_cast<char>('0' + digit(random));
    const int point = std::uniform_int_distribution<int>(-3, n)(random);
    const int e = exponent(random);
    std::string text;
    if (point < 0) {
      text = "0." + std::string(-point, '0') + digits;
    } else {
      text = digits.substr(0, point) + "." + digits.substr(point);
    }
    text += 'e';
    text += std::to_string(e);
    // The value is digits * 10^(e - n + point'), point' the digits before the
    // point (negative for the leading zeros); after the cut, only the first
    // 24 digits, the rest shifting the exponent.
    const long long places = static_cast<long long>(e) - n + point;
    const long long cut = n > kMaxMantissaDigits ? n - kMaxMantissaDigits : 0;
    const double expected = OracleRead(digits.substr(0, n - cut), places + cut);
    ASSERT_EQ(Bits(TextToNumber(text)), Bits(expected)) << text;
    ASSERT_EQ(Bits(TextToNumber("-" + text)),
              Bits(expected == 0 ? 0.0 : -expected))
        << text;
  }
}

TEST(ReadOracle, RoundTripsEveryShortestText) {
  std::mt19937_64 random(161803);
  for (int i = 0; i < 100000; ++i) {
    const double value = FromBits(random() & 0x7FFFFFFFFFFFFFFF);
    if (!std::isfinite(value)) continue;
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    ASSERT_EQ(Bits(TextToNumber(std::string(buffer, end))), Bits(value))
        << std::string(buffer, end);
  }
}

// ---------------------------------------------------------------------------
// FormatNumber against the table of a separate model.
// ---------------------------------------------------------------------------

TEST(FormatOracle, DataTable) {
  std::ifstream file(SUMORA_TEST_DATA_DIR "/number_format.tsv");
  ASSERT_TRUE(file) << "missing tests/data/number_format.tsv";
  std::string line;
  int rows = 0;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string bits_hex, decimals_text, expected;
    std::getline(fields, bits_hex, '\t');
    std::getline(fields, decimals_text, '\t');
    std::getline(fields, expected);
    const double value = FromBits(std::stoull(bits_hex, nullptr, 16));
    std::optional<std::int32_t> decimals;
    if (decimals_text != "-") decimals = std::stoi(decimals_text);
    EXPECT_EQ(FormatNumber(value, decimals), expected) << line;
    ++rows;
  }
  EXPECT_GT(rows, 3000);
}

// ---------------------------------------------------------------------------
// Memory: bounded whatever the input.
// ---------------------------------------------------------------------------

struct HeapUse {
  std::size_t allocations;
  std::size_t bytes;
};

template <typename Call>
HeapUse MeasureHeap(Call call) {
  const std::size_t allocations = g_allocations.load();
  const std::size_t bytes = g_allocated_bytes.load();
  call();
  return {g_allocations.load() - allocations, g_allocated_bytes.load() - bytes};
}

TEST(HeapUse, AnyDecimalsTakeOneSmallBlockAtMost) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  for (const double value :
       {1.0 / 3, -1234567890123.0, 1e300, -1.797e308, 4.9e-324, 0.0, -0.0,
        std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN()}) {
    for (const std::int32_t decimals :
         {kMin, -1000000, -309, -308, -1, 0, 1, 17, 184, 185, 1000000, kMax}) {
      Text text;
      const HeapUse use =
          MeasureHeap([&] { text = FormatNumber(value, decimals); });
      EXPECT_LE(use.allocations, 1U) << value << " " << decimals;
      EXPECT_LE(use.bytes, 256U) << value << " " << decimals;
      EXPECT_LE(text.size(), static_cast<std::size_t>(kMaxFormattedLength));
    }
  }
}

TEST(HeapUse, TypicalCallsTakeNone) {
  double value = 0;
  Text text;
  EXPECT_EQ(MeasureHeap([&] { value = TextToNumber("12.5"); }).allocations, 0U);
  EXPECT_EQ(MeasureHeap([&] {
              value = TextToNumber("0.3333333333333333");
            }).allocations,
            0U);
  EXPECT_EQ(MeasureHeap([&] {
              value = TextToNumber("1.234567890123456789012345678e-300");
            }).allocations,
            0U);
  EXPECT_EQ(
      MeasureHeap([&] { text = FormatNumber(12.5, std::nullopt); }).allocations,
      0U);
  EXPECT_EQ(
      MeasureHeap([&] { text = FormatNumber(1234567.89, 2); }).allocations, 0U);
  EXPECT_EQ(MeasureHeap([&] { text = NumberToText(1.0 / 3); }).allocations, 0U);
  EXPECT_EQ(value, 1.234567890123456789012345678e-300);
}

TEST(HeapUse, LongTextsAreReadWithoutCopies) {
  const std::string zeros(1'000'000, '0');
  const std::string text = "0." + zeros + "1e1000000";
  double value = 0;
  EXPECT_EQ(MeasureHeap([&] { value = TextToNumber(text); }).allocations, 0U);
  EXPECT_EQ(value, 0.1);
  const std::string exponent = "1e" + zeros + "5";
  EXPECT_EQ(MeasureHeap([&] { value = TextToNumber(exponent); }).allocations,
            0U);
  EXPECT_EQ(value, 1e5);
}

}  // namespace
}  // namespace sumora
