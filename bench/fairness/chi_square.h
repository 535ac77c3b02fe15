// The chi-square test of observed counts against expected probabilities.
#pragma once

#include <cstdint>
#include <vector>

namespace ludoria::fairness {

// Sum over the bins of (observed - expected)^2 / expected, where expected is
// the total count times each bin's probability. The two lists must be of one
// length and the probabilities positive; throws std::invalid_argument else.
double ChiSquare(const std::vector<std::uint64_t>& observed, const std::vector<double>& probabilities);

// The p-value: the chance that a statistic at least this large arises from
// counts that do follow the probabilities, for degrees of freedom >= 1
// (the upper regularized gamma function Q(degrees / 2, statistic / 2)).
// Throws std::invalid_argument for degrees < 1 or a negative statistic.
double ChiSquarePValue(double statistic, int degrees);

}  // namespace ludoria::fairness
