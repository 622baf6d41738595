// Stars for the tests' catalogs.
#pragma once

#include <string>

namespace nokturn::support {

// A star's line as the reader takes it: single blanks between the numbers, no line end.
inline const std::string kBetaPer = "BETA Per 2.12 3.39 57675.7200 2.867343 9.6 3.14 41 1";
inline const std::string kRzCas = "RZ   Cas 6.18 7.72 43200.3063 1.1952499 4.8 2.81 70 1";
inline const std::string kUCep = "U    Cep 6.75 9.24 44541.6031 2.493087 8.5 1.05 82 1";

// Lines in the columns of the bundled catalog, each ended by CR LF.
inline const std::string kBetaPerRow = "BETA Per  2.12  3.39 45641.5135  2.8673   9.6  3.13  41 1\r\n";
inline const std::string kRzCasRow = "RZ   Cas  6.18  7.72 43200.3063  1.1953   4.8  2.81  70 1\r\n";
inline const std::string kAbAndRow = "AB   And  9.49 10.41 52500.3986  0.3319   1.6 23.19  37 1\r\n";
inline const std::string kTwDraRow = "TW   Dra  7.35  9.45 44101.1120  2.8069   8.0 15.56  64 2\r\n";

// Three stars, listed by the star chooser as " And AB", " Cas RZ", " Per BETA".
inline const std::string kThreeStars = kBetaPerRow + kRzCasRow + kAbAndRow;

}  // namespace nokturn::support
