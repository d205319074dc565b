// The processing windows' calculations on 10001 points, each against a plain loop over the same
// arrays in the same run: the smoothing against the same weighted sums, the derivative against
// the same differences, the arithmetic (operands on the same grid and on grids offset by half a
// step) against adding the two arrays point by point. Prints the times and their ratios.
#include "processing/DifferenceQuotient.h"
#include "processing/SavitzkyGolaySmooth.h"
#include "processing/SpectrumArithmetic.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kPoints = 10001;
constexpr int kRounds = 15;
constexpr int kRepeats = 20;

volatile double g_sink = 0; // keeps the work from being optimised away

// Median over rounds of the mean time of one call, in microseconds.
double MedianMicros(const std::function<double()> &work)
{
    std::vector<double> rounds;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kRepeats; ++i)
            g_sink = g_sink + work();
        rounds.push_back(double(timer.nsecsElapsed()) / 1000.0 / kRepeats);
    }
    std::nth_element(rounds.begin(), rounds.begin() + kRounds / 2, rounds.end());
    return rounds[kRounds / 2];
}

// A descending scan from 1190 nm in 0.1 nm steps, as wavelength-scan files store it.
halvex::SpectrumArrays Scan(double offset)
{
    halvex::SpectrumArrays s;
    for (int i = 0; i < kPoints; ++i) {
        const double a = 1.0 + 0.5 * std::sin(i * 0.01);
        s.wavelength.push_back((11900 - i) / 10.0 - offset);
        s.abs.push_back(a);
        s.trans.push_back(100.0 * std::pow(10.0, -a));
    }
    return s;
}

void Report(const char *name, double measured, double baseline)
{
    std::printf("%-40s %10.1f us  baseline %8.1f us  ratio %6.2f\n", name, measured, baseline, measured / baseline);
}

} // namespace

int main()
{
    const halvex::SpectrumArrays scan = Scan(0.0);
    const halvex::SpectrumArrays offsetScan = Scan(-0.05);
    const std::vector<double> &w = scan.wavelength;
    const std::vector<double> &a = scan.abs;

    const double smoothLoop = MedianMicros([&] {
        std::vector<double> out(a.size());
        for (std::size_t i = 2; i + 2 < a.size(); ++i)
            out[i] = (-3 * a[i - 2] + 12 * a[i - 1] + 17 * a[i] + 12 * a[i + 1] - 3 * a[i + 2]) / 35.0;
        return out[kPoints / 2];
    });
    const double smooth = MedianMicros([&] { return halvex::SavitzkyGolaySmooth(w, a).abs[kPoints / 2]; });
    Report("smoothing 10001 points", smooth, smoothLoop);

    const double differenceLoop = MedianMicros([&] {
        std::vector<double> out(a.size());
        for (std::size_t j = 0; j + 1 < a.size(); ++j)
            out[j] = (a[j] - a[j + 1]) / (w[j] - w[j + 1]);
        return out[kPoints / 2];
    });
    const double derivative = MedianMicros([&] { return halvex::DifferenceQuotient(w, a).abs[kPoints / 2]; });
    Report("derivative of 10001 points", derivative, differenceLoop);

    const double addLoop = MedianMicros([&] {
        std::vector<double> out(a.size());
        for (std::size_t i = 0; i < a.size(); ++i)
            out[i] = a[i] + offsetScan.abs[i];
        return out[kPoints / 2];
    });
    const auto add = [&](const halvex::SpectrumArrays &other) {
        return MedianMicros([&] { return double(halvex::CombineSpectra(scan, other, halvex::ArithmeticOperation::Add, 1).size()); });
    };
    std::printf("result points: same grid %zu, offset grid %zu\n",
                halvex::CombineSpectra(scan, scan, halvex::ArithmeticOperation::Add, 1).size(),
                halvex::CombineSpectra(scan, offsetScan, halvex::ArithmeticOperation::Add, 1).size());
    Report("arithmetic, same grid", add(scan), addLoop);
    Report("arithmetic, offset grid", add(offsetScan), addLoop);
    return 0;
}
