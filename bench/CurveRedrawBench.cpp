// Redrawing a 10001-point spectrum into the curve view's backing image, against repainting
// the view from the cached image. Prints both times and their ratio, measured in one run.
#include "documents/common/AxisTicks.h"
#include "documents/common/CurveScene.h"
#include "documents/common/CurveView.h"

#include <QApplication>
#include <QImage>
#include <QElapsedTimer>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

using namespace halvex;

namespace {

// Mean wall time of one call in milliseconds; `rounds` must be above zero.
double MillisecondsPer(int rounds, const std::function<void()> &step)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i)
        step();
    return double(timer.nsecsElapsed()) / 1e6 / rounds;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    constexpr int kPoints = 10001;
    std::vector<double> wl(kPoints), abs(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        // 10000 steps of 0.091 nm take the last point to 190 nm exactly, the left end of the
        // mapping.
        wl[size_t(i)] = 1100.0 - i * 0.091;
        // A band at 550 nm peaking near 1.0 Abs, with a 0.01 ripple, stays under the 1.5 top.
        abs[size_t(i)] = 0.2 + 0.8 * std::exp(-std::pow((wl[size_t(i)] - 550.0) / 40.0, 2)) + 0.01 * std::sin(i * 0.37);
    }
    CurveScene scene;
    scene.mapping.xStart = 190.0;
    scene.mapping.xEnd = 1100.0;
    scene.mapping.valueTop = 1.5;
    scene.mapping.valueBottom = 0.0;
    scene.xAxis = {&WavelengthLadder(), true, QStringLiteral("0.0"), QStringLiteral("0.0"), 190.0, 1100.0};
    scene.valueAxis = {&AbsorbanceLadder(), false, QStringLiteral("0.000"), QStringLiteral("0.000"), 0.0, 1.5};
    scene.xTitle = QStringLiteral("Wavelength(nm)");
    scene.valueTitle = QStringLiteral("Absorbance(Abs)");
    scene.scaleColor = Qt::blue;
    scene.series.push_back(CurveSeries::Copy(wl.data(), abs.data(), kPoints, Qt::red));

    CurveView view;
    view.resize(1000, 700);
    view.show();
    view.setScene(scene);
    // What the screen gets: the view painted (image blitted, overlays on top) into a target.
    QImage target(view.size() * view.devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(view.devicePixelRatioF());
    // The first render builds the backing image before timing, so the count taken next holds only
    // the loop's rebuilds.
    view.render(&target);

    constexpr int kRounds = 50;
    const int before = view.rebuildCount();
    // Setting the scene again each round forces one rebuild per round.
    const double redraw = MillisecondsPer(kRounds, [&] {
        view.setScene(scene);
        view.render(&target);
    });
    const int rebuilds = view.rebuildCount() - before;
    const double blit = MillisecondsPer(kRounds, [&] { view.render(&target); });
    // Each redraw round must have rebuilt exactly once, and the cached repaints must have rebuilt
    // nothing, or the two times would not measure what they say.
    if (rebuilds != kRounds || view.rebuildCount() != before + kRounds) {
        std::fprintf(stderr, "unexpected number of rebuilds\n");
        return 1;
    }
    std::printf("redraw of %d points into the backing image: %.3f ms\n", kPoints, redraw);
    std::printf("repaint from the cached image:              %.3f ms\n", blit);
    std::printf("ratio redraw / cached repaint:              %.1f\n", redraw / blit);
    return 0;
}
