/*
 * Turns bin counts into a chi-square statistic, and a statistic into a p-value. The caller joins
 * the two steps and supplies the degrees of freedom. The p-value halves both numbers and picks the
 * expansion that suits them; both share one prefactor, built from logarithms so that a large gamma
 * value does not overflow.
 */
#include "chi_square.h"

#include <cmath>
#include <stdexcept>

namespace ludoria::fairness {
namespace {

// Q(a, x) by the series of P(a, x), good while x < a + 1.
double UpperBySeries(double a, double x) {
  double term = 1.0 / a, sum = term;
  // Stops once a term is too small to change the sum in double precision.
  for (int n = 1; n < 10000 && std::fabs(term) > std::fabs(sum) * 1e-16; ++n) {
    term *= x / (a + n);
    sum += term;
  }
  return 1.0 - sum * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

// Q(a, x) by its continued fraction (modified Lentz), good for x >= a + 1.
double UpperByContinuedFraction(double a, double x) {
  constexpr double kTiny = 1e-300;
  double b = x + 1.0 - a, c = 1.0 / kTiny, d = 1.0 / b, h = d;
  for (int n = 1; n < 10000; ++n) {
    const double an = -n * (n - a);
    b += 2.0;
    d = an * d + b;
    // A zero here would be divided by below, so a tiny value takes its place.
    if (std::fabs(d) < kTiny) d = kTiny;
    c = b + an / c;
    if (std::fabs(c) < kTiny) c = kTiny;
    d = 1.0 / d;
    const double step = d * c;
    h *= step;
    if (std::fabs(step - 1.0) < 1e-16) break;
  }
  return std::exp(-x + a * std::log(x) - std::lgamma(a)) * h;
}

}  // namespace

double ChiSquare(const std::vector<std::uint64_t>& observed, const std::vector<double>& probabilities) {
  if (observed.size() != probabilities.size()) throw std::invalid_argument("one probability per bin");
  double total = 0;
  for (std::uint64_t count : observed) total += static_cast<double>(count);
  double statistic = 0;
  for (std::size_t i = 0; i < observed.size(); ++i) {
    // Negated so that NaN is refused as well as zero and negatives.
    if (!(probabilities[i] > 0)) throw std::invalid_argument("probabilities must be positive");
    const double expected = total * probabilities[i];
    const double difference = static_cast<double>(observed[i]) - expected;
    statistic += difference * difference / expected;
  }
  return statistic;
}

double ChiSquarePValue(double statistic, int degrees) {
  if (degrees < 1 || statistic < 0) throw std::invalid_argument("degrees >= 1, statistic >= 0");
  const double a = degrees / 2.0, x = statistic / 2.0;
  // Every statistic is at least 0, so the chance is exactly 1, and log(0) is never taken.
  if (x == 0) return 1.0;
  return x < a + 1 ? UpperBySeries(a, x) : UpperByContinuedFraction(a, x);
}

}  // namespace ludoria::fairness
