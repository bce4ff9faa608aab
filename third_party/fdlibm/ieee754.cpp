// A C++ port of fdlibm's sin, cos, tan, asin, acos, atan, atan2, exp, log
// and pow with their kernels and argument reduction.
//
// ====================================================
// Copyright (C) 1993 by Sun Microsystems, Inc. All rights reserved.
//
// Developed at SunSoft, a Sun Microsystems, Inc. business.
// Permission to use, copy, modify, and distribute this
// software is freely granted, provided that this notice
// is preserved.
// ====================================================
//
// Changes from the original: C++ types and bit access through copies of
// the bytes (DoubleBits) instead of pointer punning; the tricks that only raise
// floating-point exception flags are gone (nothing here reads the flags);
// NaN results are quiet NaNs; __kernel_rem_pio2 keeps only the precision
// __ieee754_rem_pio2 asks for; __kernel_tan has the later fix for
// arguments near ±pi/4 with iy = -1; exp(1) returns Math.E, as engines do.
// Every rounding step is otherwise the original's, so the results are
// bit for bit those of fdlibm.
#include "fdlibm/ieee754.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "text/double_bits.h"

namespace sumora::script::ieee754 {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The two 32-bit halves of a double, as fdlibm reads and writes them: the
// high word (sign, exponent and top 20 bits of the significand) signed, the
// low word unsigned.
std::int32_t High(double x) {
  return static_cast<std::int32_t>(DoubleBits(x) >> 32);
}
std::uint32_t Low(double x) {
  return static_cast<std::uint32_t>(DoubleBits(x));
}
double FromWords(std::int32_t high, std::uint32_t low) {
  return DoubleFromBits(
      (static_cast<std::uint64_t>(static_cast<std::uint32_t>(high)) << 32) |
      low);
}
double WithHigh(double x, std::int32_t high) { return FromWords(high, Low(x)); }
double WithLow(double x, std::uint32_t low) { return FromWords(High(x), low); }

// x * 2^n computed exactly (rounded once when the result is subnormal).
double ScaleB(double x, int n) {
  constexpr double two54 = 0x1p54;
  constexpr double twom54 = 0x1p-54;
  constexpr double huge = 1.0e+300;
  constexpr double tiny = 1.0e-300;
  std::int32_t hx = High(x);
  int k = (hx & 0x7FF00000) >> 20;  // the exponent
  if (k == 0) {                     // 0 or subnormal
    if ((Low(x) | static_cast<std::uint32_t>(hx & 0x7FFFFFFF)) == 0) return x;
    x *= two54;
    hx = High(x);
    k = ((hx & 0x7FF00000) >> 20) - 54;
    if (n < -50000) return tiny * x;  // underflow
  }
  if (k == 0x7FF) return x + x;  // NaN or Infinity
  k += n;
  if (k > 0x7FE) return huge * std::copysign(huge, x);  // overflow
  if (k > 0) {                                          // normal result
    return WithHigh(x,
                    (hx & static_cast<std::int32_t>(0x800FFFFF)) | (k << 20));
  }
  if (k <= -54) {
    if (n > 50000) return huge * std::copysign(huge, x);  // overflow
    return tiny * std::copysign(tiny, x);                 // underflow
  }
  k += 54;  // subnormal result
  return WithHigh(x, (hx & static_cast<std::int32_t>(0x800FFFFF)) | (k << 20)) *
         twom54;
}

// 2/pi in 24-bit pieces: 396 hexadecimal digits after the point.
constexpr std::int32_t kTwoOverPi[] = {
    0xA2F983, 0x6E4E44, 0x1529FC, 0x2757D1, 0xF534DD, 0xC0DB62, 0x95993C,
    0x439041, 0xFE5163, 0xABDEBB, 0xC561B7, 0x246E3A, 0x424DD2, 0xE00649,
    0x2EEA09, 0xD1921C, 0xFE1DEB, 0x1CB129, 0xA73EE8, 0x8235F5, 0x2EBB44,
    0x84E99C, 0x7026B4, 0x5F7E41, 0x3991D6, 0x398353, 0x39F49C, 0x845F8B,
    0xBDF928, 0x3B1FF8, 0x97FFDE, 0x05980F, 0xEF2F11, 0x8B5A0A, 0x6D1F6D,
    0x367ECF, 0x27CB09, 0xB74F46, 0x3F669E, 0x5FEA2D, 0x7527BA, 0xC7EBE5,
    0xF17B3D, 0x0739F7, 0x8A5292, 0xEA6BFB, 0x5FB11F, 0x8D5D08, 0x560330,
    0x46FC7B, 0x6BABF0, 0xCFBC20, 0x9AF436, 0x1DA9E3, 0x91615E, 0xE61B08,
    0x659985, 0x5F14A0, 0x68408D, 0xFFD880, 0x4D7327, 0x310606, 0x1556CA,
    0x73A8C9, 0x60E27B, 0xC08C6B,
};

// __kernel_rem_pio2 for 64-bit precision: x[0..nx-1] are 24-bit pieces of
// a positive value scaled by 2^e0; stores value - N*pi/2 in y[0] + y[1]
// and returns N mod 8.
int KernelRemPio2(const double* x, double* y, int e0, int nx) {
  // pi/2 in 24-bit pieces.
  constexpr double kPio2[] = {
      1.57079625129699707031e+00,  // 0x3FF921FB, 0x40000000
      7.54978941586159635335e-08,  // 0x3E74442D, 0x00000000
      5.39030252995776476554e-15,  // 0x3CF84698, 0x80000000
      3.28200341580791294123e-22,  // 0x3B78CC51, 0x60000000
      1.27065575308067607349e-29,  // 0x39F01B83, 0x80000000
      1.22933308981111328932e-36,  // 0x387A2520, 0x40000000
      2.73370053816464559624e-44,  // 0x36E38222, 0x80000000
      2.16741683877804819444e-51,  // 0x3569F31D, 0x00000000
  };
  constexpr double two24 = 0x1p24;
  constexpr double twon24 = 0x1p-24;
  constexpr int jk = 4;  // terms of 2/pi used at first
  constexpr int jp = jk;

  std::int32_t iq[20] = {};
  double f[20] = {};
  double fq[20] = {};
  double q[20] = {};

  const int jx = nx - 1;
  int jv = (e0 - 3) / 24;
  if (jv < 0) jv = 0;
  int q0 = e0 - 24 * (jv + 1);

  // f[0..jx+jk] = kTwoOverPi[jv-jx..jv+jk].
  for (int i = 0, j = jv - jx; i <= jx + jk; ++i, ++j) {
    f[i] = j < 0 ? 0.0 : static_cast<double>(kTwoOverPi[j]);
  }
  for (int i = 0; i <= jk; ++i) {
    double fw = 0.0;
    for (int j = 0; j <= jx; ++j) fw += x[j] * f[jx + i - j];
    q[i] = fw;
  }

  int jz = jk;
  int n = 0;
  int ih = 0;
  double z = 0;
  for (;;) {
    // Distill q[] into iq[] in reverse.
    z = q[jz];
    for (int i = 0, j = jz; j > 0; ++i, --j) {
      const double fw =
          static_cast<double>(static_cast<std::int32_t>(twon24 * z));
      iq[i] = static_cast<std::int32_t>(z - two24 * fw);
      z = q[j - 1] + fw;
    }

    // The integer part n (mod 8) and the fraction z.
    z = ScaleB(z, q0);
    z -= 8.0 * std::floor(z * 0.125);
    n = static_cast<int>(z);
    z -= static_cast<double>(n);
    ih = 0;
    if (q0 > 0) {  // iq[jz-1] holds bits of n
      const std::int32_t i = iq[jz - 1] >> (24 - q0);
      n += i;
      iq[jz - 1] -= i << (24 - q0);
      ih = iq[jz - 1] >> (23 - q0);
    } else if (q0 == 0) {
      ih = iq[jz - 1] >> 23;
    } else if (z >= 0.5) {
      ih = 2;
    }

    if (ih > 0) {  // the fraction is >= 0.5: take 1 - fraction
      n += 1;
      int carry = 0;
      for (int i = 0; i < jz; ++i) {
        const std::int32_t j = iq[i];
        if (carry == 0) {
          if (j != 0) {
            carry = 1;
            iq[i] = 0x1000000 - j;
          }
        } else {
          iq[i] = 0xFFFFFF - j;
        }
      }
      if (q0 == 1) {
        iq[jz - 1] &= 0x7FFFFF;
      } else if (q0 == 2) {
        iq[jz - 1] &= 0x3FFFFF;
      }
      if (ih == 2) {
        z = 1.0 - z;
        if (carry != 0) z -= ScaleB(1.0, q0);
      }
    }

    // All bits cancelled: take more terms of 2/pi and start again.
    if (z != 0.0) break;
    std::int32_t bits = 0;
    for (int i = jz - 1; i >= jk; --i) bits |= iq[i];
    if (bits != 0) break;
    int k = 1;
    while (jk >= k && iq[jk - k] == 0) ++k;  // terms needed
    for (int i = jz + 1; i <= jz + k; ++i) {
      f[jx + i] = static_cast<double>(kTwoOverPi[jv + i]);
      double fw = 0.0;
      for (int j = 0; j <= jx; ++j) fw += x[j] * f[jx + i - j];
      q[i] = fw;
    }
    jz += k;
  }

  // Chop off zero terms, or break z into 24-bit pieces.
  if (z == 0.0) {
    jz -= 1;
    q0 -= 24;
    while (iq[jz] == 0) {
      jz -= 1;
      q0 -= 24;
    }
  } else {
    z = ScaleB(z, -q0);
    if (z >= two24) {
      const double fw =
          static_cast<double>(static_cast<std::int32_t>(twon24 * z));
      iq[jz] = static_cast<std::int32_t>(z - two24 * fw);
      jz += 1;
      q0 += 24;
      iq[jz] = static_cast<std::int32_t>(fw);
    } else {
      iq[jz] = static_cast<std::int32_t>(z);
    }
  }

  // The pieces as doubles, then times pi/2.
  double fw = ScaleB(1.0, q0);
  for (int i = jz; i >= 0; --i) {
    q[i] = fw * iq[i];
    fw *= twon24;
  }
  for (int i = jz; i >= 0; --i) {
    fw = 0.0;
    for (int k = 0; k <= jp && k <= jz - i; ++k) fw += kPio2[k] * q[i + k];
    fq[jz - i] = fw;
  }

  // Compress fq[] into y[0] + y[1].
  fw = 0.0;
  for (int i = jz; i >= 0; --i) fw += fq[i];
  y[0] = ih == 0 ? fw : -fw;
  fw = fq[0] - fw;
  for (int i = 1; i <= jz; ++i) fw += fq[i];
  y[1] = ih == 0 ? fw : -fw;
  return n & 7;
}

// __ieee754_rem_pio2: x - N*pi/2 in y[0] + y[1], |y| <= pi/4 or so;
// returns N.
int RemPio2(double x, double* y) {
  // The high words of n*pi/2 for n = 1..32.
  constexpr std::int32_t kNPio2High[] = {
      0x3FF921FB, 0x400921FB, 0x4012D97C, 0x401921FB, 0x401F6A7A, 0x4022D97C,
      0x4025FDBB, 0x402921FB, 0x402C463A, 0x402F6A7A, 0x4031475C, 0x4032D97C,
      0x40346B9C, 0x4035FDBB, 0x40378FDB, 0x403921FB, 0x403AB41B, 0x403C463A,
      0x403DD85A, 0x403F6A7A, 0x40407E4C, 0x4041475C, 0x4042106C, 0x4042D97C,
      0x4043A28C, 0x40446B9C, 0x404534AC, 0x4045FDBB, 0x4046C6CB, 0x40478FDB,
      0x404858EB, 0x404921FB,
  };
  // invpio2: 53 bits of 2/pi. pio2_1: the first 33 bits of pi/2, pio2_1t:
  // pi/2 - pio2_1; pio2_2: the next 33 bits, pio2_2t: pi/2 - (pio2_1 +
  // pio2_2); pio2_3: the next 33 bits, pio2_3t: the rest.
  constexpr double half = 0.5;
  constexpr double two24 = 0x1p24;
  constexpr double invpio2 = 6.36619772367581382433e-01;  // 0x3FE45F30 6DC9C883
  constexpr double pio2_1 = 1.57079632673412561417e+00;   // 0x3FF921FB 54400000
  constexpr double pio2_1t = 6.07710050650619224932e-11;  // 0x3DD0B461 1A626331
  constexpr double pio2_2 = 6.07710050630396597660e-11;   // 0x3DD0B461 1A600000
  constexpr double pio2_2t = 2.02226624879595063154e-21;  // 0x3BA3198A 2E037073
  constexpr double pio2_3 = 2.02226624871116645580e-21;   // 0x3BA3198A 2E000000
  constexpr double pio2_3t = 8.47842766036889956997e-32;  // 0x397B839A 252049C1

  const std::int32_t hx = High(x);
  const std::int32_t ix = hx & 0x7FFFFFFF;
  if (ix <= 0x3FE921FB) {  // |x| ~<= pi/4: nothing to reduce
    y[0] = x;
    y[1] = 0;
    return 0;
  }
  if (ix < 0x4002D97C) {  // |x| < 3pi/4: n = ±1
    if (hx > 0) {
      double z = x - pio2_1;
      if (ix != 0x3FF921FB) {  // 33+53 bits of pi are enough
        y[0] = z - pio2_1t;
        y[1] = (z - y[0]) - pio2_1t;
      } else {  // near pi/2: 33+33+53 bits
        z -= pio2_2;
        y[0] = z - pio2_2t;
        y[1] = (z - y[0]) - pio2_2t;
      }
      return 1;
    }
    double z = x + pio2_1;
    if (ix != 0x3FF921FB) {
      y[0] = z + pio2_1t;
      y[1] = (z - y[0]) + pio2_1t;
    } else {
      z += pio2_2;
      y[0] = z + pio2_2t;
      y[1] = (z - y[0]) + pio2_2t;
    }
    return -1;
  }
  if (ix <= 0x413921FB) {  // |x| ~<= 2^19*(pi/2): medium size
    const double t = std::fabs(x);
    const int n = static_cast<int>(t * invpio2 + half);
    const double fn = static_cast<double>(n);
    double r = t - fn * pio2_1;
    double w = fn * pio2_1t;  // the first round is good to 85 bits
    if (n < 32 && ix != kNPio2High[n - 1]) {
      y[0] = r - w;  // no cancellation
    } else {
      const int j = ix >> 20;
      y[0] = r - w;
      int i = j - ((High(y[0]) >> 20) & 0x7FF);
      if (i > 16) {  // a second round, good to 118 bits
        double u = r;
        w = fn * pio2_2;
        r = u - w;
        w = fn * pio2_2t - ((u - r) - w);
        y[0] = r - w;
        i = j - ((High(y[0]) >> 20) & 0x7FF);
        if (i > 49) {  // a third round, 151 bits, covers all cases
          u = r;
          w = fn * pio2_3;
          r = u - w;
          w = fn * pio2_3t - ((u - r) - w);
          y[0] = r - w;
        }
      }
    }
    y[1] = (r - y[0]) - w;
    if (hx < 0) {
      y[0] = -y[0];
      y[1] = -y[1];
      return -n;
    }
    return n;
  }
  if (ix >= 0x7FF00000) {  // Infinity or NaN
    y[0] = y[1] = x - x;
    return 0;
  }
  // Large arguments: |x| as three 24-bit pieces scaled by 2^e0.
  const int e0 = (ix >> 20) - 1046;  // ilogb(x) - 23
  double z = FromWords(ix - e0 * 0x100000, Low(x));
  double tx[3];
  for (int i = 0; i < 2; ++i) {
    tx[i] = static_cast<double>(static_cast<std::int32_t>(z));
    z = (z - tx[i]) * two24;
  }
  tx[2] = z;
  int nx = 3;
  while (tx[nx - 1] == 0.0) --nx;  // skip zero pieces
  const int n = KernelRemPio2(tx, y, e0, nx);
  if (hx < 0) {
    y[0] = -y[0];
    y[1] = -y[1];
    return -n;
  }
  return n;
}

// __kernel_sin: sin(x + y) for |x| <= pi/4, y the tail of x; iy = 0 when
// y is known to be 0.
double KernelSin(double x, double y, int iy) {
  constexpr double half = 0.5;
  constexpr double S1 = -1.66666666666666324348e-01;  // 0xBFC55555 55555549
  constexpr double S2 = 8.33333333332248946124e-03;   // 0x3F811111 1110F8A6
  constexpr double S3 = -1.98412698298579493134e-04;  // 0xBF2A01A0 19C161D5
  constexpr double S4 = 2.75573137070700676789e-06;   // 0x3EC71DE3 57B1FE7D
  constexpr double S5 = -2.50507602534068634195e-08;  // 0xBE5AE5E6 8A2B9CEB
  constexpr double S6 = 1.58969099521155010221e-10;   // 0x3DE5D93A 5ACFD57C

  const std::int32_t ix = High(x) & 0x7FFFFFFF;
  if (ix < 0x3E400000) return x;  // |x| < 2^-27
  const double z = x * x;
  const double v = z * x;
  const double r = S2 + z * (S3 + z * (S4 + z * (S5 + z * S6)));
  if (iy == 0) return x + v * (S1 + z * r);
  return x - ((z * (half * y - v * r) - y) - v * S1);
}

// __kernel_cos: cos(x + y) for |x| <= pi/4, y the tail of x.
double KernelCos(double x, double y) {
  constexpr double one = 1.0;
  constexpr double C1 = 4.16666666666666019037e-02;   // 0x3FA55555 5555554C
  constexpr double C2 = -1.38888888888741095749e-03;  // 0xBF56C16C 16C15177
  constexpr double C3 = 2.48015872894767294178e-05;   // 0x3EFA01A0 19CB1590
  constexpr double C4 = -2.75573143513906633035e-07;  // 0xBE927E4F 809C52AD
  constexpr double C5 = 2.08757232129817482790e-09;   // 0x3E21EE9E BDB4B1C4
  constexpr double C6 = -1.13596475577881948265e-11;  // 0xBDA8FAE9 BE8838D4

  const std::int32_t ix = High(x) & 0x7FFFFFFF;
  if (ix < 0x3E400000) return one;  // |x| < 2^-27
  const double z = x * x;
  const double r =
      z * (C1 + z * (C2 + z * (C3 + z * (C4 + z * (C5 + z * C6)))));
  if (ix < 0x3FD33333) return one - (0.5 * z - (z * r - x * y));  // |x| < 0.3
  // 1 - qx and z/2 - qx are exact, which keeps the subtraction accurate.
  const double qx = ix > 0x3FE90000 ? 0.28125  // |x| > 0.78125
                                    : FromWords(ix - 0x00200000, 0);  // |x|/4
  const double hz = 0.5 * z - qx;
  const double a = one - qx;
  return a - (hz - (z * r - x * y));
}

// __kernel_tan: tan(x + y) when iy = 1, -1/tan(x + y) when iy = -1, for
// |x| <= pi/4, y the tail of x.
double KernelTan(double x, double y, int iy) {
  constexpr double T[] = {
      3.33333333333334091986e-01,   // 0x3FD55555 55555563
      1.33333333333201242699e-01,   // 0x3FC11111 1110FE7A
      5.39682539762260521377e-02,   // 0x3FABA1BA 1BB341FE
      2.18694882948595424599e-02,   // 0x3F9664F4 8406D637
      8.86323982359930005737e-03,   // 0x3F8226E3 E96E8493
      3.59207910759131235356e-03,   // 0x3F6D6D22 C9560328
      1.45620945432529025516e-03,   // 0x3F57DBC8 FEE08315
      5.88041240820264096874e-04,   // 0x3F4344D8 F2F26501
      2.46463134818469906812e-04,   // 0x3F3026F7 1A8D1068
      7.81794442939557092300e-05,   // 0x3F147E88 A03792A6
      7.14072491382608190305e-05,   // 0x3F12B80F 32F0A7E9
      -1.85586374855275456654e-05,  // 0xBEF375CB DB605373
      2.59073051863633712884e-05,   // 0x3EFB2A70 74BF7AD4
  };
  constexpr double one = 1.0;
  constexpr double pio4 = 7.85398163397448278999e-01;    // 0x3FE921FB 54442D18
  constexpr double pio4lo = 3.06161699786838301793e-17;  // 0x3C81A626 33145C07

  const std::int32_t hx = High(x);
  const std::int32_t ix = hx & 0x7FFFFFFF;
  if (ix < 0x3E300000) {  // |x| < 2^-28
    if (((static_cast<std::uint32_t>(ix) | Low(x)) == 0) && iy == -1) {
      return one / std::fabs(x);
    }
    if (iy == 1) return x;
    // -1/(x + y), carefully.
    const double w = x + y;
    const double z = WithLow(w, 0);
    const double v = y - (z - x);
    const double a = -one / w;
    const double t = WithLow(a, 0);
    const double s = one + t * z;
    return t + a * (s + t * v);
  }
  if (ix >= 0x3FE59428) {  // |x| >= 0.6744: tan(pi/4 - (pi/4 - x))
    if (hx < 0) {
      x = -x;
      y = -y;
    }
    const double z = pio4 - x;
    const double w = pio4lo - y;
    x = z + w;
    y = 0.0;
  }
  const double z = x * x;
  double w = z * z;
  // x^5*(T[1] + x^2*T[2] + ...) as x^5*(T[1] + x^4*T[3] + ... + x^20*T[11])
  // plus x^5*(x^2*(T[2] + x^4*T[4] + ... + x^22*T[12])).
  double r =
      T[1] + w * (T[3] + w * (T[5] + w * (T[7] + w * (T[9] + w * T[11]))));
  double v =
      z *
      (T[2] + w * (T[4] + w * (T[6] + w * (T[8] + w * (T[10] + w * T[12])))));
  const double s = z * x;
  r = y + z * (s * (r + v) + y);
  r += T[0] * s;
  w = x + r;
  if (ix >= 0x3FE59428) {
    v = static_cast<double>(iy);
    return static_cast<double>(1 - ((hx >> 30) & 2)) *
           (v - 2.0 * (x - (w * w / (w + v) - r)));
  }
  if (iy == 1) return w;
  // -1/(x + r), accurately.
  const double zh = WithLow(w, 0);
  v = r - (zh - x);  // zh + v = r + x
  const double a = -1.0 / w;
  const double t = WithLow(a, 0);
  const double u = 1.0 + t * zh;
  return t + a * (u + t * v);
}

// The rational approximation of (asin(x) - x)/x^3 that asin and acos share.
constexpr double pS0 = 1.66666666666666657415e-01;   // 0x3FC55555 55555555
constexpr double pS1 = -3.25565818622400915405e-01;  // 0xBFD4D612 03EB6F7D
constexpr double pS2 = 2.01212532134862925881e-01;   // 0x3FC9C155 0E884455
constexpr double pS3 = -4.00555345006794114027e-02;  // 0xBFA48228 B5688F3B
constexpr double pS4 = 7.91534994289814532176e-04;   // 0x3F49EFE0 7501B288
constexpr double pS5 = 3.47933107596021167570e-05;   // 0x3F023DE1 0DFDF709
constexpr double qS1 = -2.40339491173441421878e+00;  // 0xC0033A27 1C8A2D4B
constexpr double qS2 = 2.02094576023350569471e+00;   // 0x40002AE5 9C598AC8
constexpr double qS3 = -6.88283971605453293030e-01;  // 0xBFE6066C 1B8D0159
constexpr double qS4 = 7.70381505559019352791e-02;   // 0x3FB3B8C5 B12E9282
double AsinP(double t) {
  return t * (pS0 + t * (pS1 + t * (pS2 + t * (pS3 + t * (pS4 + t * pS5)))));
}
double AsinQ(double t) {
  return 1.0 + t * (qS1 + t * (qS2 + t * (qS3 + t * qS4)));
}

// ln2 in two parts, ln2_hi with its low 32 bits zero, so that k*ln2_hi is
// exact for |k| < 2000.
constexpr double ln2_hi = 6.93147180369123816490e-01;  // 0x3FE62E42 FEE00000
constexpr double ln2_lo = 1.90821492927058770002e-10;  // 0x3DEA39EF 35793C76

// The polynomial that exp and pow use for exp(r) on [0, ln2/2].
constexpr double P1 = 1.66666666666666019037e-01;   // 0x3FC55555 5555553E
constexpr double P2 = -2.77777777770155933842e-03;  // 0xBF66C16C 16BEBD93
constexpr double P3 = 6.61375632143793436117e-05;   // 0x3F11566A AF25DE2C
constexpr double P4 = -1.65339022054652515390e-06;  // 0xBEBBBD41 C5D26BF1
constexpr double P5 = 4.13813679705723846039e-08;   // 0x3E663769 72BEA4D0

constexpr double pi = 3.14159265358979311600e+00;       // 0x400921FB 54442D18
constexpr double pio2_hi = 1.57079632679489655800e+00;  // 0x3FF921FB 54442D18
constexpr double pio2_lo = 6.12323399573676603587e-17;  // 0x3C91A626 33145C07
constexpr double pio4_hi = 7.85398163397448278999e-01;  // 0x3FE921FB 54442D18

}  // namespace

double Sin(double x) {
  const std::int32_t ix = High(x) & 0x7FFFFFFF;
  if (ix <= 0x3FE921FB) return KernelSin(x, 0.0, 0);  // |x| ~<= pi/4
  if (ix >= 0x7FF00000) return kNaN;                  // Infinity or NaN
  double y[2];
  const int n = RemPio2(x, y);
  switch (n & 3) {
    case 0:
      return KernelSin(y[0], y[1], 1);
    case 1:
      return KernelCos(y[0], y[1]);
    case 2:
      return -KernelSin(y[0], y[1], 1);
    default:
      return -KernelCos(y[0], y[1]);
  }
}

double Cos(double x) {
  const std::int32_t ix = High(x) & 0x7FFFFFFF;
  if (ix <= 0x3FE921FB) return KernelCos(x, 0.0);
  if (ix >= 0x7FF00000) return kNaN;
  double y[2];
  const int n = RemPio2(x, y);
  switch (n & 3) {
    case 0:
      return KernelCos(y[0], y[1]);
    case 1:
      return -KernelSin(y[0], y[1], 1);
    case 2:
      return -KernelCos(y[0], y[1]);
    default:
      return KernelSin(y[0], y[1], 1);
  }
}

double Tan(double x) {
  const std::int32_t ix = High(x) & 0x7FFFFFFF;
  if (ix <= 0x3FE921FB) return KernelTan(x, 0.0, 1);
  if (ix >= 0x7FF00000) return kNaN;
  double y[2];
  const int n = RemPio2(x, y);
  return KernelTan(y[0], y[1], 1 - ((n & 1) << 1));  // 1: n even, -1: n odd
}

// asin(x) = x + x*x^2*R(x^2) on [0, 0.5]; above, with z = (1 - |x|)/2 and
// s = sqrt(z), asin(x) = pi/2 - 2*(s + s*z*R(z)), computed with s split in
// two when |x| <= 0.975.
double Asin(double x) {
  const std::int32_t hx = High(x);
  const std::int32_t ix = hx & 0x7FFFFFFF;
  if (ix >= 0x3FF00000) {  // |x| >= 1 or NaN
    if (((ix - 0x3FF00000) | static_cast<std::int32_t>(Low(x))) == 0) {
      return x * pio2_hi + x * pio2_lo;  // asin(±1) = ±pi/2
    }
    return kNaN;
  }
  if (ix < 0x3FE00000) {            // |x| < 0.5
    if (ix < 0x3E400000) return x;  // |x| < 2^-27
    const double t = x * x;
    return x + x * (AsinP(t) / AsinQ(t));
  }
  // 0.5 <= |x| < 1
  double t = (1.0 - std::fabs(x)) * 0.5;
  double p = AsinP(t);
  double q = AsinQ(t);
  const double s = std::sqrt(t);
  if (ix >= 0x3FEF3333) {  // |x| > 0.975
    const double w = p / q;
    t = pio2_hi - (2.0 * (s + s * w) - pio2_lo);
  } else {
    const double w = WithLow(s, 0);
    const double c = (t - w * w) / (s + w);
    const double r = p / q;
    p = 2.0 * s * r - (pio2_lo - 2.0 * c);
    q = pio4_hi - 2.0 * w;
    t = pio4_hi - (p - q);
  }
  return hx > 0 ? t : -t;
}

// acos(x) = pi/2 - asin(x) near 0; above 0.5, 2*asin(sqrt((1 - x)/2));
// below -0.5, pi - 2*asin(sqrt((1 + x)/2)).
double Acos(double x) {
  const std::int32_t hx = High(x);
  const std::int32_t ix = hx & 0x7FFFFFFF;
  if (ix >= 0x3FF00000) {  // |x| >= 1 or NaN
    if (((ix - 0x3FF00000) | static_cast<std::int32_t>(Low(x))) == 0) {
      return hx > 0 ? 0.0 : pi + 2.0 * pio2_lo;  // acos(1) = 0, acos(-1) = pi
    }
    return kNaN;
  }
  if (ix < 0x3FE00000) {                             // |x| < 0.5
    if (ix <= 0x3C600000) return pio2_hi + pio2_lo;  // |x| < 2^-57
    const double z = x * x;
    const double r = AsinP(z) / AsinQ(z);
    return pio2_hi - (x - (pio2_lo - x * r));
  }
  if (hx < 0) {  // x < -0.5
    const double z = (1.0 + x) * 0.5;
    const double p = AsinP(z);
    const double q = AsinQ(z);
    const double s = std::sqrt(z);
    const double r = p / q;
    const double w = r * s - pio2_lo;
    return pi - 2.0 * (s + w);
  }
  // x > 0.5
  const double z = (1.0 - x) * 0.5;
  const double s = std::sqrt(z);
  const double df = WithLow(s, 0);
  const double c = (z - df * df) / (s + df);
  const double r = AsinP(z) / AsinQ(z);
  const double w = r * s + c;
  return 2.0 * (df + w);
}

// atan(x): the argument is reduced to [0, 7/16] through atan(1/2),
// atan(1), atan(3/2) or atan(Infinity) and a polynomial does the rest.
double Atan(double x) {
  constexpr double atanhi[] = {
      4.63647609000806093515e-01,  // atan(0.5)hi 0x3FDDAC67 0561BB4F
      7.85398163397448278999e-01,  // atan(1.0)hi 0x3FE921FB 54442D18
      9.82793723247329054082e-01,  // atan(1.5)hi 0x3FEF730B D281F69B
      1.57079632679489655800e+00,  // atan(inf)hi 0x3FF921FB 54442D18
  };
  constexpr double atanlo[] = {
      2.26987774529616870924e-17,  // atan(0.5)lo 0x3C7A2B7F 222F65E2
      3.06161699786838301793e-17,  // atan(1.0)lo 0x3C81A626 33145C07
      1.39033110312309984516e-17,  // atan(1.5)lo 0x3C700788 7AF0CBBD
      6.12323399573676603587e-17,  // atan(inf)lo 0x3C91A626 33145C07
  };
  constexpr double aT[] = {
      3.33333333333329318027e-01,   // 0x3FD55555 5555550D
      -1.99999999998764832476e-01,  // 0xBFC99999 9998EBC4
      1.42857142725034663711e-01,   // 0x3FC24924 920083FF
      -1.11111104054623557880e-01,  // 0xBFBC71C6 FE231671
      9.09088713343650656196e-02,   // 0x3FB745CD C54C206E
      -7.69187620504482999495e-02,  // 0xBFB3B0F2 AF749A6D
      6.66107313738753120669e-02,   // 0x3FB10D66 A0D03D51
      -5.83357013379057348645e-02,  // 0xBFADDE2D 52DEFD9A
      4.97687799461593236017e-02,   // 0x3FA97B4B 24760DEB
      -3.65315727442169155270e-02,  // 0xBFA2B444 2C6A6C2F
      1.62858201153657823623e-02,   // 0x3F90AD3A E322DA11
  };
  constexpr double one = 1.0;

  const std::int32_t hx = High(x);
  const std::int32_t ix = hx & 0x7FFFFFFF;
  if (ix >= 0x44100000) {  // |x| >= 2^66
    if (std::isnan(x)) return x + x;
    return hx > 0 ? atanhi[3] + atanlo[3] : -atanhi[3] - atanlo[3];
  }
  int id;
  if (ix < 0x3FDC0000) {            // |x| < 0.4375
    if (ix < 0x3E400000) return x;  // |x| < 2^-27
    id = -1;
  } else {
    x = std::fabs(x);
    if (ix < 0x3FF30000) {    // |x| < 1.1875
      if (ix < 0x3FE60000) {  // 7/16 <= |x| < 11/16
        id = 0;
        x = (2.0 * x - one) / (2.0 + x);
      } else {  // 11/16 <= |x| < 19/16
        id = 1;
        x = (x - one) / (x + one);
      }
    } else if (ix < 0x40038000) {  // |x| < 2.4375
      id = 2;
      x = (x - 1.5) / (one + 1.5 * x);
    } else {  // 2.4375 <= |x| < 2^66
      id = 3;
      x = -1.0 / x;
    }
  }
  const double z = x * x;
  const double w = z * z;
  // The sum of aT[i]*z^(i+1) split into its odd and even terms.
  const double s1 =
      z * (aT[0] +
           w * (aT[2] + w * (aT[4] + w * (aT[6] + w * (aT[8] + w * aT[10])))));
  const double s2 =
      w * (aT[1] + w * (aT[3] + w * (aT[5] + w * (aT[7] + w * aT[9]))));
  if (id < 0) return x - x * (s1 + s2);
  const double r = atanhi[id] - ((x * (s1 + s2) - atanlo[id]) - x);
  return hx < 0 ? -r : r;
}

// atan2(y, x): the angle of (x, y), from atan(|y/x|) and the signs.
double Atan2(double y, double x) {
  constexpr double pi_o_4 = 7.8539816339744827900e-01;  // 0x3FE921FB 54442D18
  constexpr double pi_o_2 = 1.5707963267948965580e+00;  // 0x3FF921FB 54442D18
  constexpr double pi_lo = 1.2246467991473531772e-16;   // 0x3CA1A626 33145C07

  if (std::isnan(x) || std::isnan(y)) return x + y;
  if (x == 1.0) return Atan(y);
  const std::int32_t hx = High(x);
  const std::int32_t ix = hx & 0x7FFFFFFF;
  const std::uint32_t lx = Low(x);
  const std::int32_t hy = High(y);
  const std::int32_t iy = hy & 0x7FFFFFFF;
  const std::uint32_t ly = Low(y);
  int m = ((hy >> 31) & 1) | ((hx >> 30) & 2);  // 2*sign(x) + sign(y)

  if ((static_cast<std::uint32_t>(iy) | ly) == 0) {  // y = ±0
    switch (m) {
      case 0:
      case 1:
        return y;  // atan2(±0, +anything) = ±0
      case 2:
        return pi;  // atan2(+0, -anything) = pi
      default:
        return -pi;  // atan2(-0, -anything) = -pi
    }
  }
  if ((static_cast<std::uint32_t>(ix) | lx) == 0) {  // x = ±0
    return hy < 0 ? -pi_o_2 : pi_o_2;
  }
  if (ix == 0x7FF00000) {  // x = ±Infinity
    if (iy == 0x7FF00000) {
      switch (m) {
        case 0:
          return pi_o_4;
        case 1:
          return -pi_o_4;
        case 2:
          return 3.0 * pi_o_4;
        default:
          return -3.0 * pi_o_4;
      }
    }
    switch (m) {
      case 0:
        return 0.0;
      case 1:
        return -0.0;
      case 2:
        return pi;
      default:
        return -pi;
    }
  }
  if (iy == 0x7FF00000) return hy < 0 ? -pi_o_2 : pi_o_2;  // y = ±Infinity

  const int k = (iy - ix) >> 20;
  double z;
  if (k > 60) {  // |y/x| > 2^60
    z = pi_o_2 + 0.5 * pi_lo;
    m &= 1;
  } else if (hx < 0 && k < -60) {  // 0 > |y|/x > -2^-60
    z = 0.0;
  } else {
    z = Atan(std::fabs(y / x));
  }
  switch (m) {
    case 0:
      return z;  // atan(+, +)
    case 1:
      return -z;  // atan(-, +)
    case 2:
      return pi - (z - pi_lo);  // atan(+, -)
    default:
      return (z - pi_lo) - pi;  // atan(-, -)
  }
}

// exp(x) = 2^k * exp(r) with x = k*ln2 + r, |r| <= ln2/2, and exp(r) from
// a rational approximation.
double Exp(double x) {
  constexpr double one = 1.0;
  constexpr double halF[2] = {0.5, -0.5};
  constexpr double huge = 1.0e+300;
  constexpr double twom1000 = 0x1p-1000;
  constexpr double two1023 = 0x1p1023;
  constexpr double o_threshold =
      7.09782712893383973096e+02;  // 0x40862E42 FEFA39EF
  constexpr double u_threshold =
      -7.45133219101941108420e+02;  // 0xC0874910 D52D3051
  constexpr double ln2HI[2] = {ln2_hi, -ln2_hi};
  constexpr double ln2LO[2] = {ln2_lo, -ln2_lo};
  constexpr double invln2 = 1.44269504088896338700e+00;  // 0x3FF71547 652B82FE
  constexpr double E = 2.718281828459045;                // 0x4005BF0A 8B145769

  const std::int32_t hword = High(x);
  const int xsb = (hword >> 31) & 1;           // the sign of x
  const std::int32_t hx = hword & 0x7FFFFFFF;  // high word of |x|

  if (hx >= 0x40862E42) {  // |x| >= 709.78...
    if (hx >= 0x7FF00000) {
      if (std::isnan(x)) return x + x;
      return xsb == 0 ? x : 0.0;  // exp(±Infinity) = Infinity, 0
    }
    if (x > o_threshold) return huge * huge;          // overflow
    if (x < u_threshold) return twom1000 * twom1000;  // underflow
  }

  double hi = 0.0;
  double lo = 0.0;
  int k = 0;
  if (hx > 0x3FD62E42) {    // |x| > ln2/2
    if (hx < 0x3FF0A2B2) {  // and |x| < 1.5*ln2
      // The reduction below would be one bit off for exp(1); engines give
      // the double nearest e.
      if (x == 1.0) return E;
      hi = x - ln2HI[xsb];
      lo = ln2LO[xsb];
      k = 1 - xsb - xsb;
    } else {
      k = static_cast<int>(invln2 * x + halF[xsb]);
      const double t = static_cast<double>(k);
      hi = x - t * ln2HI[0];  // t*ln2HI is exact here
      lo = t * ln2LO[0];
    }
    x = hi - lo;
  } else if (hx < 0x3E300000) {  // |x| < 2^-28
    return one + x;
  }

  // x is now in the primary range.
  const double t = x * x;
  const double twopk =
      k >= -1021
          ? FromWords(0x3FF00000 + static_cast<std::int32_t>(
                                       static_cast<std::uint32_t>(k) << 20),
                      0)
          : FromWords(
                0x3FF00000 + static_cast<std::int32_t>(
                                 static_cast<std::uint32_t>(k + 1000) << 20),
                0);
  const double c = x - t * (P1 + t * (P2 + t * (P3 + t * (P4 + t * P5))));
  if (k == 0) return one - ((x * c) / (c - 2.0) - x);
  const double y = one - ((lo - (x * c) / (2.0 - c)) - hi);
  if (k >= -1021) {
    if (k == 1024) return y * 2.0 * two1023;
    return y * twopk;
  }
  return y * twopk * twom1000;
}

// log(x) = k*ln2 + log(1 + f) with x = 2^k*(1 + f), sqrt(2)/2 < 1 + f <
// sqrt(2), and log(1 + f) from s = f/(2 + f) and a polynomial in s^2.
double Log(double x) {
  constexpr double two54 = 0x1p54;
  constexpr double Lg1 = 6.666666666666735130e-01;  // 0x3FE55555 55555593
  constexpr double Lg2 = 3.999999999940941908e-01;  // 0x3FD99999 9997FA04
  constexpr double Lg3 = 2.857142874366239149e-01;  // 0x3FD24924 94229359
  constexpr double Lg4 = 2.222219843214978396e-01;  // 0x3FCC71C5 1D8E78AF
  constexpr double Lg5 = 1.818357216161805012e-01;  // 0x3FC74664 96CB03DE
  constexpr double Lg6 = 1.531383769920937332e-01;  // 0x3FC39A09 D078C69F
  constexpr double Lg7 = 1.479819860511658591e-01;  // 0x3FC2F112 DF3E5244

  std::int32_t hx = High(x);
  const std::uint32_t lx = Low(x);
  int k = 0;
  if (hx < 0x00100000) {  // x < 2^-1022
    if ((static_cast<std::uint32_t>(hx & 0x7FFFFFFF) | lx) == 0) {
      return -kInfinity;  // log(±0)
    }
    if (hx < 0) return kNaN;  // log(negative)
    k -= 54;
    x *= two54;  // subnormal: scale up
    hx = High(x);
  }
  if (hx >= 0x7FF00000) return x + x;  // Infinity or NaN
  k += (hx >> 20) - 1023;
  hx &= 0x000FFFFF;
  std::int32_t i = (hx + 0x95F64) & 0x100000;
  x = WithHigh(x, hx | (i ^ 0x3FF00000));  // normalize x or x/2
  k += i >> 20;
  const double f = x - 1.0;
  const double dk = static_cast<double>(k);
  if ((0x000FFFFF & (2 + hx)) < 3) {  // -2^-20 <= f < 2^-20
    if (f == 0.0) {
      if (k == 0) return 0.0;
      return dk * ln2_hi + dk * ln2_lo;
    }
    const double R = f * f * (0.5 - 0.33333333333333333 * f);
    if (k == 0) return f - R;
    return dk * ln2_hi - ((R - dk * ln2_lo) - f);
  }
  const double s = f / (2.0 + f);
  const double z = s * s;
  i = hx - 0x6147A;
  const double w = z * z;
  const std::int32_t j = 0x6B851 - hx;
  const double t1 = w * (Lg2 + w * (Lg4 + w * Lg6));
  const double t2 = z * (Lg1 + w * (Lg3 + w * (Lg5 + w * Lg7)));
  i |= j;
  const double R = t2 + t1;
  if (i > 0) {
    const double hfsq = 0.5 * f * f;
    if (k == 0) return f - (hfsq - s * (hfsq + R));
    return dk * ln2_hi - ((hfsq - (s * (hfsq + R) + dk * ln2_lo)) - f);
  }
  if (k == 0) return f - s * (f - R);
  return dk * ln2_hi - ((s * (f - R) - dk * ln2_lo) - f);
}

// pow(x, y) = 2^(y*log2(x)): log2(x) in two pieces, y*log2(x) = n + y' in
// simulated extra precision, and 2^n * exp(y'*ln2).
double Pow(double x, double y) {
  constexpr double bp[] = {1.0, 1.5};
  // log2(bp[k]) in two parts: 0x3FE2B803 40000000, 0x3E4CFDEB 43CFD006.
  constexpr double dp_h[] = {0.0, 5.84962487220764160156e-01};
  constexpr double dp_l[] = {0.0, 1.35003920212974897128e-08};
  constexpr double zero = 0.0;
  constexpr double one = 1.0;
  constexpr double two = 2.0;
  constexpr double two53 = 0x1p53;
  constexpr double huge = 1.0e300;
  constexpr double tiny = 1.0e-300;
  // Coefficients of (3/2)*(log(x) - 2s - 2/3*s^3).
  constexpr double L1 = 5.99999999999994648725e-01;      // 0x3FE33333 33333303
  constexpr double L2 = 4.28571428578550184252e-01;      // 0x3FDB6DB6 DB6FABFF
  constexpr double L3 = 3.33333329818377432918e-01;      // 0x3FD55555 518F264D
  constexpr double L4 = 2.72728123808534006489e-01;      // 0x3FD17460 A91D4101
  constexpr double L5 = 2.30660745775561754067e-01;      // 0x3FCD864A 93C9DB65
  constexpr double L6 = 2.06975017800338417784e-01;      // 0x3FCA7E28 4A454EEF
  constexpr double lg2 = 6.93147180559945286227e-01;     // 0x3FE62E42 FEFA39EF
  constexpr double lg2_h = 6.93147182464599609375e-01;   // 0x3FE62E43 00000000
  constexpr double lg2_l = -1.90465429995776804525e-09;  // 0xBE205C61 0CA86C39
  constexpr double ovt = 8.0085662595372944372e-17;  // -(1024-log2(ovfl+.5ulp))
  // cp = 2/(3 ln2), cp_h its first 24 bits, cp_l the rest.
  constexpr double cp = 9.61796693925975554329e-01;       // 0x3FEEC709 DC3A03FD
  constexpr double cp_h = 9.61796700954437255859e-01;     // 0x3FEEC709 E0000000
  constexpr double cp_l = -7.02846165095275826516e-09;    // 0xBE3E2FE0 145B01F5
  constexpr double ivln2 = 1.44269504088896338700e+00;    // 0x3FF71547 652B82FE
  constexpr double ivln2_h = 1.44269502162933349609e+00;  // 0x3FF71547 60000000
  constexpr double ivln2_l = 1.92596299112661746887e-08;  // 0x3E54AE0B F85DDF44

  const std::int32_t hx = High(x);
  const std::uint32_t lx = Low(x);
  const std::int32_t hy = High(y);
  const std::uint32_t ly = Low(y);
  std::int32_t ix = hx & 0x7FFFFFFF;
  const std::int32_t iy = hy & 0x7FFFFFFF;

  if ((static_cast<std::uint32_t>(iy) | ly) == 0) return one;  // x^0 = 1
  if (std::isnan(x) || std::isnan(y)) return x + y;

  // yisint: 0 when y is not an integer, 1 when odd, 2 when even (only
  // worked out for x < 0).
  int yisint = 0;
  if (hx < 0) {
    if (iy >= 0x43400000) {
      yisint = 2;  // |y| >= 2^53: even
    } else if (iy >= 0x3FF00000) {
      const int k = (iy >> 20) - 0x3FF;  // the exponent
      if (k > 20) {
        const std::uint32_t j = ly >> (52 - k);
        if ((j << (52 - k)) == ly) yisint = 2 - static_cast<int>(j & 1);
      } else if (ly == 0) {
        const std::int32_t j = iy >> (20 - k);
        if ((j << (20 - k)) == iy) yisint = 2 - (j & 1);
      }
    }
  }

  // Special values of y.
  if (ly == 0) {
    if (iy == 0x7FF00000) {  // y = ±Infinity
      if (((ix - 0x3FF00000) | static_cast<std::int32_t>(lx)) == 0) {
        return kNaN;  // (±1)^±Infinity
      }
      if (ix >= 0x3FF00000) return hy >= 0 ? y : zero;  // |x| > 1
      return hy < 0 ? -y : zero;                        // |x| < 1
    }
    if (iy == 0x3FF00000) return hy < 0 ? one / x : x;     // y = ±1
    if (hy == 0x40000000) return x * x;                    // y = 2
    if (hy == 0x3FE00000 && hx >= 0) return std::sqrt(x);  // y = 0.5, x >= +0
  }

  double ax = std::fabs(x);
  // Special values of x: ±0, ±Infinity, ±1.
  if (lx == 0 && (ix == 0x7FF00000 || ix == 0 || ix == 0x3FF00000)) {
    double z = ax;
    if (hy < 0) z = one / z;  // 1/|x|
    if (hx < 0) {
      if (((ix - 0x3FF00000) | yisint) == 0) {
        z = kNaN;  // (-1)^non-integer
      } else if (yisint == 1) {
        z = -z;  // (x < 0)^odd = -(|x|^odd)
      }
    }
    return z;
  }

  int n = (hx >> 31) + 1;                 // 0 when x < 0
  if ((n | yisint) == 0) return kNaN;     // (x < 0)^non-integer
  double s = one;                         // the sign of the result
  if ((n | (yisint - 1)) == 0) s = -one;  // (x < 0)^odd

  double t1;
  double t2;
  if (iy > 0x41E00000) {    // |y| > 2^31
    if (iy > 0x43F00000) {  // |y| > 2^64: must overflow or underflow
      if (ix <= 0x3FEFFFFF) return hy < 0 ? huge * huge : tiny * tiny;
      if (ix >= 0x3FF00000) return hy > 0 ? huge * huge : tiny * tiny;
    }
    // Overflow or underflow unless x is close to 1.
    if (ix < 0x3FEFFFFF) return hy < 0 ? s * huge * huge : s * tiny * tiny;
    if (ix > 0x3FF00000) return hy > 0 ? s * huge * huge : s * tiny * tiny;
    // |1 - x| <= 2^-20: log(x) by x - x^2/2 + x^3/3 - x^4/4.
    const double t = ax - one;  // t has 20 trailing zeros
    const double w =
        (t * t) * (0.5 - t * (0.3333333333333333333333 - t * 0.25));
    const double u = ivln2_h * t;  // ivln2_h has 21 significant bits
    const double v = t * ivln2_l - w * ivln2;
    t1 = WithLow(u + v, 0);
    t2 = v - (t1 - u);
  } else {
    n = 0;
    if (ix < 0x00100000) {  // subnormal x
      ax *= two53;
      n -= 53;
      ix = High(ax);
    }
    n += (ix >> 20) - 0x3FF;
    const std::int32_t j = ix & 0x000FFFFF;
    // The interval of x.
    ix = j | 0x3FF00000;  // normalize ix
    int k;
    if (j <= 0x3988E) {
      k = 0;  // |x| < sqrt(3/2)
    } else if (j < 0xBB67A) {
      k = 1;  // |x| < sqrt(3)
    } else {
      k = 0;
      n += 1;
      ix -= 0x00100000;
    }
    ax = WithHigh(ax, ix);

    // ss = s_h + s_l = (x - 1)/(x + 1) or (x - 1.5)/(x + 1.5).
    double u = ax - bp[k];
    double v = one / (ax + bp[k]);
    const double ss = u * v;
    const double s_h = WithLow(ss, 0);
    // t_h = ax + bp[k], high part.
    double t_h =
        FromWords(((ix >> 1) | 0x20000000) + 0x00080000 + (k << 18), 0);
    double t_l = ax - (t_h - bp[k]);
    const double s_l = v * ((u - s_h * t_h) - s_h * t_l);
    // log(ax).
    double s2 = ss * ss;
    double r = s2 * s2 *
               (L1 + s2 * (L2 + s2 * (L3 + s2 * (L4 + s2 * (L5 + s2 * L6)))));
    r += s_l * (s_h + ss);
    s2 = s_h * s_h;
    t_h = WithLow(3.0 + s2 + r, 0);
    t_l = r - ((t_h - 3.0) - s2);
    // u + v = ss*(1 + ...).
    u = s_h * t_h;
    v = s_l * t_h + t_l * ss;
    // 2/(3*log2)*(ss + ...).
    const double p_h = WithLow(u + v, 0);
    const double p_l = v - (p_h - u);
    const double z_h = cp_h * p_h;  // cp_h + cp_l = 2/(3*log2)
    const double z_l = cp_l * p_h + p_l * cp + dp_l[k];
    // log2(ax) = (ss + ...)*2/(3*log2) = n + dp_h + z_h + z_l.
    const double t = static_cast<double>(n);
    t1 = WithLow(((z_h + z_l) + dp_h[k]) + t, 0);
    t2 = z_l - (((t1 - t) - dp_h[k]) - z_h);
  }

  // (y1 + y2)*(t1 + t2) with y split in two.
  const double y1 = WithLow(y, 0);
  const double p_l = (y - y1) * t1 + y * t2;
  double p_h = y1 * t1;
  double z = p_l + p_h;
  std::int32_t j = High(z);
  const std::uint32_t i = Low(z);
  if (j >= 0x40900000) {  // z >= 1024
    if (((j - 0x40900000) | static_cast<std::int32_t>(i)) != 0) {
      return s * huge * huge;  // overflow
    }
    if (p_l + ovt > z - p_h) return s * huge * huge;  // overflow
  } else if ((j & 0x7FFFFFFF) >= 0x4090CC00) {        // z <= -1075
    if (((static_cast<std::uint32_t>(j) - 0xC090CC00u) | i) != 0) {
      return s * tiny * tiny;  // underflow
    }
    if (p_l <= z - p_h) return s * tiny * tiny;  // underflow
  }

  // 2^(p_h + p_l).
  const std::int32_t iz = j & 0x7FFFFFFF;
  int k = (iz >> 20) - 0x3FF;
  n = 0;
  if (iz > 0x3FE00000) {  // |z| > 0.5: n = [z + 0.5]
    n = j + (0x00100000 >> (k + 1));
    k = ((n & 0x7FFFFFFF) >> 20) - 0x3FF;  // the new k for n
    const double t = FromWords(n & ~(0x000FFFFF >> k), 0);
    n = ((n & 0x000FFFFF) | 0x00100000) >> (20 - k);
    if (j < 0) n = -n;
    p_h -= t;
  }
  const double t = WithLow(p_l + p_h, 0);
  const double u = t * lg2_h;
  const double v = (p_l - (t - p_h)) * lg2 + t * lg2_l;
  z = u + v;
  const double w = v - (z - u);
  const double tt = z * z;
  t1 = z - tt * (P1 + tt * (P2 + tt * (P3 + tt * (P4 + tt * P5))));
  const double r = (z * t1) / ((t1 - two) - (w + z * w));
  z = one - (r - z);
  j = High(z);
  j += static_cast<std::int32_t>(static_cast<std::uint32_t>(n) << 20);
  if ((j >> 20) <= 0) {
    z = ScaleB(z, n);  // subnormal result
  } else {
    z = WithHigh(z, j);
  }
  return s * z;
}

}  // namespace sumora::script::ieee754
