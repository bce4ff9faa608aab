// The transcendental functions of Math, computed the same way on every
// platform: a port of the freely distributable fdlibm (the library
// ECMAScript engines follow), in plain C++ with no help from the C library
// but sqrt, floor and fabs, which are exact everywhere. The results do not
// depend on the compiler, the C library or the processor, as long as
// doubles are IEEE 754 binary64 computed without excess precision or fused
// multiply-add (the build turns contraction off for this file).
#ifndef SUMORA_FDLIBM_IEEE754_H_
#define SUMORA_FDLIBM_IEEE754_H_

namespace sumora::script::ieee754 {

// Each is within 1 ulp of the exact value and keeps the special values of
// the language: NaN in, NaN out; sin, cos and tan of ±Infinity are NaN;
// asin and acos outside [-1, 1] are NaN; log of a negative number is NaN,
// of ±0 -Infinity; exp(1) is Math.E.
double Sin(double x);
double Cos(double x);
double Tan(double x);
double Asin(double x);
double Acos(double x);
double Atan(double x);
double Atan2(double y, double x);
double Exp(double x);
double Log(double x);

// x to the power y with the language's special cases: a NaN exponent gives
// NaN (even for x = 1), ±1 to the power ±Infinity is NaN, anything to the
// power ±0 is 1, and a negative base with a non-integer exponent is NaN.
double Pow(double x, double y);

}  // namespace sumora::script::ieee754

#endif  // SUMORA_FDLIBM_IEEE754_H_
