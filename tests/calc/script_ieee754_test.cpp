// Math's transcendental functions against the exact bits an ECMAScript
// engine gives for the hard cases: huge arguments of sin, cos and tan,
// values next to multiples of pi/2, the special values of pow, and the
// edges of exp and log (overflow, underflow, subnormals, -0, NaN and the
// infinities). Every platform must produce these bits.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "calc/script/evaluate.h"
#include "fdlibm/ieee754.h"

namespace sumora {
namespace {

namespace ieee754 = script::ieee754;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMax = std::numeric_limits<double>::max();
// Any NaN: the language has only one, whatever its bits.
constexpr std::uint64_t kNaNBits = 0x7FF8000000000000;

std::string Hex(double x) {
  char text[24];
  std::snprintf(
      text, sizeof text, "0x%016llX",
      static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(x)));
  return text;
}

// Same bits, -0 and +0 apart; NaN matches NaN.
::testing::AssertionResult SameBits(const std::string& call, double actual,
                                    std::uint64_t expected) {
  const double want = std::bit_cast<double>(expected);
  if (std::isnan(want) ? std::isnan(actual)
                       : std::bit_cast<std::uint64_t>(actual) == expected) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << call << " = " << actual << " " << Hex(actual) << ", expected "
         << want << " " << Hex(want);
}

std::string Call(const char* name, double x) {
  return std::string(name) + "(" + Hex(x) + ")";
}
std::string Call(const char* name, double x, double y) {
  return std::string(name) + "(" + Hex(x) + ", " + Hex(y) + ")";
}

// sin, cos and tan reduce the argument modulo pi/2 with as many bits of pi
// as it takes (over a thousand for 2^1023), not with a 66-bit pi.
TEST(Ieee754Test, SinCosTanOfHugeArgumentsAndMultiplesOfHalfPi) {
  struct Row {
    double x;
    std::uint64_t sin, cos, tan;
  };
  // clang-format off
  const Row rows[] = {
    {1e+22, 0xBFEB453AB76BF397, 0x3FE0BE2CEF01C8F4, 0xBFFA0F79C1B6B258},  // -0.8522008497671888, 0.523214785395139, -1.628778225606899
    {-1e+22, 0x3FEB453AB76BF397, 0x3FE0BE2CEF01C8F4, 0x3FFA0F79C1B6B258},  // 0.8522008497671888, 0.523214785395139, 1.628778225606899
    {0x1p1023, 0x3FE205248CBDB760, 0xBFEA719F26C232BE, 0xBFE5CE6B4C0D02A3},  // 0.563127779850884, -0.8263698346141479, -0.6814476476066215
    {123456789012345678901.0, 0x3FCF3567B99704D1, 0xBFEF08C66EAEAF94, 0xBFD017026977027B},  // 0.2438172966194885, -0.9698211824192975, -0.25140438365273327
    {2147483648.0, 0xBFEF14F913E9AF98, 0x3FCE70C2D5131E55, 0xC010564FF9979ED5},  // -0.9713101757929392, 0.23781619457280337, -4.084289455298593
    {1e+300, 0xBFEA2C16B010E385, 0xBFE2699022ADC4C1, 0x3FF6BE411F37AC77},  // -0.8178819121159085, -0.5753861119575491, 1.4214488238747245
    {kMax, 0x3F7452FC98B34E97, 0xBFEFFFE62ECFAB75, 0xBF74530CFE729484},  // 0.004961954789184062, -0.9999876894265599, -0.004962015874444895
    {5.319372648326541e+255, 0x3FF0000000000000, 0xBC214AE72E6BA22F, 0xC3BD9BA9A7975636},  // 1, -4.687165924254628e-19, -2133485385753704000
    {1e+308, 0x3FDD0472B6B4D936, 0xBFEC859A523FF229, 0xBFE047282056E683},  // 0.4533964905016491, -0.8913089376870335, -0.5086861259107568
    {0.7853981633974483, 0x3FE6A09E667F3BCC, 0x3FE6A09E667F3BCD, 0x3FEFFFFFFFFFFFFF},  // 0.7071067811865475, 0.7071067811865476, 0.9999999999999999
    {1.5707963267948966, 0x3FF0000000000000, 0x3C91A62633145C07, 0x434D02967C31CDB5},  // 1, 6.123233995736766e-17, 16331239353195370
    {-1.5707963267948966, 0xBFF0000000000000, 0x3C91A62633145C07, 0xC34D02967C31CDB5},  // -1, 6.123233995736766e-17, -16331239353195370
    {3.141592653589793, 0x3CA1A62633145C07, 0xBFF0000000000000, 0xBCA1A62633145C07},  // 1.2246467991473532e-16, -1, -1.2246467991473532e-16
    {4.71238898038469, 0xBFF0000000000000, 0xBCAA79394C9E8A0A, 0x4333570EFD768923},  // -1, -1.8369701987210297e-16, 5443746451065123
    {6.283185307179586, 0xBCB1A62633145C07, 0x3FF0000000000000, 0xBCB1A62633145C07},  // -2.4492935982947064e-16, 1, -2.4492935982947064e-16
    {355.0, 0xBEFF9BD0307D1DE3, 0xBFEFFFFFFFC18E4C, 0x3EFF9BD030BACC16},  // -0.00003014435335948845, -0.999999999545659, 0.000030144353373184265
    {103993.0, 0xBEF40EFDF1EB8DE7, 0x3FEFFFFFFFE6DA77, 0xBEF40EFDF1FB5124},  // -0.000019129335778423752, 0.9999999998170342, -0.000019129335781923763
    {3141592.653589793, 0xBDEEACD7C60E9693, 0x3FF0000000000000, 0xBDEEACD7C60E9693},  // -2.231912181360871e-10, 1, -2.231912181360871e-10
    {823549.6645826427, 0xBDC1A62633145C07, 0x3FF0000000000000, 0xBDC1A62633145C07},  // -3.2103381051568376e-11, 1, -3.2103381051568376e-11
    {1647099.3291652855, 0xBDD1A62633145C07, 0x3FF0000000000000, 0xBDD1A62633145C07},  // -6.420676210313675e-11, 1, -6.420676210313675e-11
    {15707963267.948965, 0xBEB2C8FEB2A26317, 0x3FEFFFFFFFFFE9F2, 0xBEB2C8FEB2A27009},  // -0.0000011196813809786636, 0.9999999999993732, -0.0000011196813809793654
    {0.7853981633974484, 0x3FE6A09E667F3BCD, 0x3FE6A09E667F3BCC, 0x3FF0000000000001},  // 0.7071067811865476, 0.7071067811865475, 1.0000000000000002
    {0.6744, 0x3FE3FB5210A73CF2, 0x3FE8FE9F26EAE490, 0x3FE995054EA00C37},  // 0.6244287801036121, 0.7810817489727402, 0.799441007199113
    {7.450580596923828e-9, 0x3E40000000000000, 0x3FF0000000000000, 0x3E40000000000000},  // 7.450580596923828e-9, 1, 7.450580596923828e-9
    {3.725290298461914e-9, 0x3E30000000000000, 0x3FF0000000000000, 0x3E30000000000000},  // 3.725290298461914e-9, 1, 3.725290298461914e-9
    {0x1p-1074, 0x0000000000000001, 0x3FF0000000000000, 0x0000000000000001},  // 5e-324, 1, 5e-324
    {-0.0, 0x8000000000000000, 0x3FF0000000000000, 0x8000000000000000},  // -0, 1, -0
    {kNaN, kNaNBits, kNaNBits, kNaNBits},  // NaN, NaN, NaN
    {kInf, kNaNBits, kNaNBits, kNaNBits},  // NaN, NaN, NaN
    {-kInf, kNaNBits, kNaNBits, kNaNBits},  // NaN, NaN, NaN
  };
  // clang-format on
  for (const Row& r : rows) {
    EXPECT_TRUE(SameBits(Call("sin", r.x), ieee754::Sin(r.x), r.sin));
    EXPECT_TRUE(SameBits(Call("cos", r.x), ieee754::Cos(r.x), r.cos));
    EXPECT_TRUE(SameBits(Call("tan", r.x), ieee754::Tan(r.x), r.tan));
  }
}

// The boundaries between the ranges each function treats apart, ±1, and
// arguments outside the domain.
TEST(Ieee754Test, AsinAcosAtanAcrossTheirRanges) {
  struct Row {
    double x;
    std::uint64_t asin, acos, atan;
  };
  // clang-format off
  const Row rows[] = {
    {1.0, 0x3FF921FB54442D18, 0x0000000000000000, 0x3FE921FB54442D18},  // 1.5707963267948966, 0, 0.7853981633974483
    {-1.0, 0xBFF921FB54442D18, 0x400921FB54442D18, 0xBFE921FB54442D18},  // -1.5707963267948966, 3.141592653589793, -0.7853981633974483
    {1.0000000000000002, kNaNBits, kNaNBits, 0x3FE921FB54442D19},  // NaN, NaN, 0.7853981633974484
    {-1.0000000000000002, kNaNBits, kNaNBits, 0xBFE921FB54442D19},  // NaN, NaN, -0.7853981633974484
    {0.5, 0x3FE0C152382D7366, 0x3FF0C152382D7366, 0x3FDDAC670561BB4F},  // 0.5235987755982989, 1.0471975511965979, 0.4636476090008061
    {-0.5, 0xBFE0C152382D7366, 0x4000C152382D7366, 0xBFDDAC670561BB4F},  // -0.5235987755982989, 2.0943951023931957, -0.4636476090008061
    {0.4999999999999999, 0x3FE0C152382D7364, 0x3FF0C152382D7366, 0x3FDDAC670561BB4E},  // 0.5235987755982987, 1.0471975511965979, 0.46364760900080604
    {0.975, 0x3FF58C2B5CE0C3E5, 0x3FCCAE7FBB1B499A, 0x3FE8BA4A84DE9622},  // 1.3467210414930773, 0.22407528530181936, 0.7727406115633964
    {0.9999999999999999, 0x3FF921FB50442D18, 0x3E50000000000000, 0x3FE921FB54442D18},  // 1.5707963118937354, 1.4901161193847656e-8, 0.7853981633974483
    {-0.9999999999999999, 0xBFF921FB50442D18, 0x400921FB52442D18, 0xBFE921FB54442D18},  // -1.5707963118937354, 3.141592638688632, -0.7853981633974483
    {3.725290298461914e-9, 0x3E30000000000000, 0x3FF921FB53442D18, 0x3E30000000000000},  // 3.725290298461914e-9, 1.5707963230696063, 3.725290298461914e-9
    {3.469446951953614e-18, 0x3C50000000000000, 0x3FF921FB54442D18, 0x3C50000000000000},  // 3.469446951953614e-18, 1.5707963267948966, 3.469446951953614e-18
    {-0.0, 0x8000000000000000, 0x3FF921FB54442D18, 0x8000000000000000},  // -0, 1.5707963267948966, -0
    {0.4375, 0x3FDCFAF27460FE9F, 0x3FF1E33EB72BED70, 0x3FDA64EEC3CC23FD},  // 0.4528165947449256, 1.117979732049971, 0.4124104415973873
    {1.1875, kNaNBits, kNaNBits, 0x3FEBDE70ED439FE7},  // NaN, NaN, 0.870903457075653
    {2.4375, kNaNBits, kNaNBits, 0x3FF2E75728833A54},  // NaN, NaN, 1.1814796049617557
    {0x1p66, kNaNBits, kNaNBits, 0x3FF921FB54442D18},  // NaN, NaN, 1.5707963267948966
    {-1e+300, kNaNBits, kNaNBits, 0xBFF921FB54442D18},  // NaN, NaN, -1.5707963267948966
    {kNaN, kNaNBits, kNaNBits, kNaNBits},  // NaN, NaN, NaN
    {kInf, kNaNBits, kNaNBits, 0x3FF921FB54442D18},  // NaN, NaN, 1.5707963267948966
    {-kInf, kNaNBits, kNaNBits, 0xBFF921FB54442D18},  // NaN, NaN, -1.5707963267948966
  };
  // clang-format on
  for (const Row& r : rows) {
    EXPECT_TRUE(SameBits(Call("asin", r.x), ieee754::Asin(r.x), r.asin));
    EXPECT_TRUE(SameBits(Call("acos", r.x), ieee754::Acos(r.x), r.acos));
    EXPECT_TRUE(SameBits(Call("atan", r.x), ieee754::Atan(r.x), r.atan));
  }
}

// Signed zeros and infinities in every quadrant, and quotients too large or
// too small to form.
TEST(Ieee754Test, Atan2SignedZerosInfinitiesAndExtremeQuotients) {
  struct Row {
    double y, x;
    std::uint64_t bits;
  };
  // clang-format off
  const Row rows[] = {
    {0.0, 0.0, 0x0000000000000000},  // 0
    {-0.0, 0.0, 0x8000000000000000},  // -0
    {0.0, -0.0, 0x400921FB54442D18},  // 3.141592653589793
    {-0.0, -0.0, 0xC00921FB54442D18},  // -3.141592653589793
    {0.0, -1.0, 0x400921FB54442D18},  // 3.141592653589793
    {-0.0, -1.0, 0xC00921FB54442D18},  // -3.141592653589793
    {1.0, 0.0, 0x3FF921FB54442D18},  // 1.5707963267948966
    {-1.0, -0.0, 0xBFF921FB54442D18},  // -1.5707963267948966
    {1.0, kInf, 0x0000000000000000},  // 0
    {-1.0, kInf, 0x8000000000000000},  // -0
    {1.0, -kInf, 0x400921FB54442D18},  // 3.141592653589793
    {-1.0, -kInf, 0xC00921FB54442D18},  // -3.141592653589793
    {kInf, kInf, 0x3FE921FB54442D18},  // 0.7853981633974483
    {-kInf, kInf, 0xBFE921FB54442D18},  // -0.7853981633974483
    {kInf, -kInf, 0x4002D97C7F3321D2},  // 2.356194490192345
    {-kInf, -kInf, 0xC002D97C7F3321D2},  // -2.356194490192345
    {kInf, 1.0, 0x3FF921FB54442D18},  // 1.5707963267948966
    {1e+300, 1e-300, 0x3FF921FB54442D18},  // 1.5707963267948966
    {-1e-300, -1e+300, 0xC00921FB54442D18},  // -3.141592653589793
    {1e-300, 1e+300, 0x0000000000000000},  // 0
    {1.0, -1.0, 0x4002D97C7F3321D2},  // 2.356194490192345
    {-1.0, -1.0, 0xC002D97C7F3321D2},  // -2.356194490192345
    {3.0, 1.0, 0x3FF3FC176B7A8560},  // 1.2490457723982544
    {1.0, 3.0, 0x3FD4978FA3269EE1},  // 0.3217505543966422
    {kNaN, 1.0, kNaNBits},  // NaN
    {1.0, kNaN, kNaNBits},  // NaN
  };
  // clang-format on
  for (const Row& r : rows) {
    EXPECT_TRUE(
        SameBits(Call("atan2", r.y, r.x), ieee754::Atan2(r.y, r.x), r.bits));
  }
}

// exp up to its overflow threshold and down through the subnormals to 0;
// log of zeros, subnormals, the largest double, values next to 1 and of
// numbers that have none.
TEST(Ieee754Test, ExpAndLogEdges) {
  struct Row {
    double x;
    std::uint64_t exp, log;
  };
  // clang-format off
  const Row rows[] = {
    {709.782712893384, 0x7FEFFFFFFFFFFF2A, 0x401A428494FAF1B1},  // 1.7976931348622732e+308, 6.564958885017789
    {709.7827128933841, 0x7FF0000000000000, 0x401A428494FAF1B1},  // Infinity, 6.564958885017789
    {-708.3964185322641, 0x001000000000007C, kNaNBits},  // 2.2250738585072626e-308, NaN
    {-708.4, 0x000FF15B469EDF89, kNaNBits},  // 2.217119081664265e-308, NaN
    {-745.1332191019411, 0x0000000000000001, kNaNBits},  // 5e-324, NaN
    {-745.1332191019412, 0x0000000000000000, kNaNBits},  // 0, NaN
    {1.0, 0x4005BF0A8B145769, 0x0000000000000000},  // 2.718281828459045, 0
    {-1.0, 0x3FD78B56362CEF38, kNaNBits},  // 0.36787944117144233, NaN
    {0.5, 0x3FFA61298E1E069C, 0xBFE62E42FEFA39EF},  // 1.6487212707001282, -0.6931471805599453
    {0.34657359027997264, 0x3FF6A09E667F3BCC, 0xBFF0F45E267477E0},  // 1.414213562373095, -1.0596601011416098
    {1.0397207708399179, 0x4006A09E667F3BCC, 0x3FA3F18A8711655E},  // 2.82842712474619, 0.03895218752649997
    {1.862645149230957e-9, 0x3FF0000000800000, 0xC03419ECB712C481},  // 1.0000000018626451, -20.101268236238415
    {-0.0, 0x3FF0000000000000, 0xFFF0000000000000},  // 1, -Infinity
    {0.0, 0x3FF0000000000000, 0xFFF0000000000000},  // 1, -Infinity
    {0x1p-1074, 0x3FF0000000000000, 0xC0874385446D71C3},  // 1, -744.4400719213812
    {0x1p-1022, 0x3FF0000000000000, 0xC086232BDD7ABCD2},  // 1, -708.3964185322641
    {kMax, 0x7FF0000000000000, 0x40862E42FEFA39EF},  // Infinity, 709.782712893384
    {2.718281828459045, 0x402E4EFB75E4527A, 0x3FF0000000000000},  // 15.154262241479262, 1
    {0.9999999999999999, 0x4005BF0A8B145769, 0xBCA0000000000000},  // 2.718281828459045, -1.1102230246251565e-16
    {1.0000000000000002, 0x4005BF0A8B14576B, 0x3CAFFFFFFFFFFFFF},  // 2.718281828459046, 2.2204460492503128e-16
    {10.0, 0x40D5829DCF950560, 0x40026BB1BBB55516},  // 22026.465794806718, 2.302585092994046
    {1e-300, 0x3FF0000000000000, 0xC085963447F87FB5},  // 1, -690.7755278982137
    {-2.0, 0x3FC152AAA3BF81CC, kNaNBits},  // 0.1353352832366127, NaN
    {kNaN, kNaNBits, kNaNBits},  // NaN, NaN
    {kInf, 0x7FF0000000000000, 0x7FF0000000000000},  // Infinity, Infinity
    {-kInf, 0x0000000000000000, kNaNBits},  // 0, NaN
  };
  // clang-format on
  for (const Row& r : rows) {
    EXPECT_TRUE(SameBits(Call("exp", r.x), ieee754::Exp(r.x), r.exp));
    EXPECT_TRUE(SameBits(Call("log", r.x), ieee754::Log(r.x), r.log));
  }
}

// The language's special cases of pow (NaN, ±0, ±1 and ±Infinity as base or
// exponent, negative bases), then overflow, underflow into the subnormals,
// exponents near 2^53 and bases next to 1.
TEST(Ieee754Test, PowSpecialCasesAndExtremes) {
  struct Row {
    double x, y;
    std::uint64_t bits;
  };
  // clang-format off
  const Row rows[] = {
    {kNaN, 0.0, 0x3FF0000000000000},  // 1
    {kNaN, -0.0, 0x3FF0000000000000},  // 1
    {1.0, kNaN, kNaNBits},  // NaN
    {kNaN, 1.0, kNaNBits},  // NaN
    {1.0, kInf, kNaNBits},  // NaN
    {-1.0, -kInf, kNaNBits},  // NaN
    {2.0, kInf, 0x7FF0000000000000},  // Infinity
    {-2.0, -kInf, 0x0000000000000000},  // 0
    {0.5, kInf, 0x0000000000000000},  // 0
    {-0.5, -kInf, 0x7FF0000000000000},  // Infinity
    {kInf, 0.5, 0x7FF0000000000000},  // Infinity
    {kInf, -2.0, 0x0000000000000000},  // 0
    {-kInf, 3.0, 0xFFF0000000000000},  // -Infinity
    {-kInf, 2.0, 0x7FF0000000000000},  // Infinity
    {-kInf, -3.0, 0x8000000000000000},  // -0
    {-kInf, -2.0, 0x0000000000000000},  // 0
    {-kInf, 0.5, 0x7FF0000000000000},  // Infinity
    {0.0, 3.0, 0x0000000000000000},  // 0
    {0.0, -3.0, 0x7FF0000000000000},  // Infinity
    {-0.0, 3.0, 0x8000000000000000},  // -0
    {-0.0, 2.0, 0x0000000000000000},  // 0
    {-0.0, -3.0, 0xFFF0000000000000},  // -Infinity
    {-0.0, -2.0, 0x7FF0000000000000},  // Infinity
    {-0.0, 0.5, 0x0000000000000000},  // 0
    {-8.0, 0.3333333333333333, kNaNBits},  // NaN
    {-2.0, 3.0, 0xC020000000000000},  // -8
    {-2.0, 1e20, 0x7FF0000000000000},  // Infinity
    {-1.0, 0x1p53 + 2, 0x3FF0000000000000},  // 1
    {2.0, -1074.0, 0x0000000000000001},  // 5e-324
    {2.0, -1075.0, 0x0000000000000000},  // 0
    {2.0, 1023.0, 0x7FE0000000000000},  // 8.98846567431158e+307
    {2.0, 1024.0, 0x7FF0000000000000},  // Infinity
    {0.5, 1075.0, 0x0000000000000000},  // 0
    {10.0, 22.0, 0x4480F0CF064DD592},  // 1e+22
    {10.0, -5.0, 0x3EE4F8B588E368F0},  // 0.000009999999999999999
    {10.0, 308.0, 0x7FE1CCF385EBC8A0},  // 1e+308
    {10.0, 309.0, 0x7FF0000000000000},  // Infinity
    {1.0000000000000002, 0x1p52, 0x4005BF0A8B145769},  // 2.718281828459045
    {0.9999999999999999, -0x1p53, 0x4005BF0A8B14576A},  // 2.7182818284590455
    {1.0000004768371582, 0x1p40, 0x7FF0000000000000},  // Infinity
    {1.1, 10000000000.0, 0x7FF0000000000000},  // Infinity
    {7.0, 0.5, 0x40052A7FA9D2F8EA},  // 2.6457513110645907
    {0x1p-1074, 0.5, 0x1E60000000000000},  // 2.2227587494850775e-162
    {0x1p-1074, -1.0, 0x7FF0000000000000},  // Infinity
    {-3.0, -1074.0, 0x0000000000000000},  // 0
    {2.718281828459045, 1.5, 0x4011ED3FE64FC541},  // 4.4816890703380645
    {1.5, 2.5, 0x40060B9FD68A4554},  // 2.7556759606310752
    {123.456, -7.89, 0x3C8224EC1169F129},  // 3.1475216724926214e-17
  };
  // clang-format on
  for (const Row& r : rows) {
    EXPECT_TRUE(
        SameBits(Call("pow", r.x, r.y), ieee754::Pow(r.x, r.y), r.bits));
  }
}

// Through the evaluator: lines whose answers a C library with a short pi got
// wrong from the first or the eleventh digit.
TEST(Ieee754Test, AnswersOfLinesWithHugeArguments) {
  EXPECT_EQ(
      EvaluateExpression("8/Math.sin(123456789012345678901)*Math.atan(7)"),
      "46.88426266724573");
  EXPECT_EQ(EvaluateExpression("Math.cos(2147483648)"), "0.23781619457280337");
  EXPECT_EQ(EvaluateExpression("Math.tan(1e22)"), "-1.628778225606899");
  EXPECT_EQ(EvaluateExpression("Math.exp(1)==Math.E"), "true");
}

}  // namespace
}  // namespace sumora
