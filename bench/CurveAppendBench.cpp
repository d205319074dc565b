// Appending one point to a growing curve through the view's append path (one segment drawn onto
// the retained image, then the view painted), against painting the view from its retained image
// alone, with 10 and with 10000 points held. Both ratios are measured in one run; the append
// must not cost more with more points held.
#include "documents/common/AxisTicks.h"
#include "documents/common/CurveScene.h"
#include "documents/common/CurveView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <cmath>
#include <cstdio>
#include <functional>

using namespace halvex;

namespace {

constexpr int kPlanned = 10000;
constexpr int kRounds = 200;

double Value(int i) { return 0.5 + 0.4 * std::sin(i * 0.01) + 0.02 * std::sin(i * 0.37); }

// A time scan of kPlanned points planned over 0 to 10000 s, `held` of them measured.
CurveScene Scene(int held)
{
    CurveScene scene;
    scene.mapping.xStart = 0;
    scene.mapping.xEnd = kPlanned;
    scene.mapping.valueTop = 1.0;
    scene.mapping.valueBottom = 0.0;
    scene.xAxis = {&WavelengthLadder(), true, QStringLiteral("0.0"), QStringLiteral("0.0"), 0, double(kPlanned)};
    scene.valueAxis = {&AbsorbanceLadder(), false, QStringLiteral("0.000"), QStringLiteral("0.000"), 0.0, 1.0};
    scene.xTitle = QStringLiteral("Time(s)");
    scene.valueTitle = QStringLiteral("Absorbance(Abs)");
    scene.scaleColor = Qt::blue;
    CurveSeries series;
    series.color = Qt::red;
    for (int i = 0; i < held; ++i) {
        series.x.push_back(i);
        series.y.push_back(Value(i));
    }
    scene.series.push_back(series);
    return scene;
}

double MillisecondsPer(int rounds, const std::function<void(int)> &step)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i)
        step(i);
    return double(timer.nsecsElapsed()) / 1e6 / rounds;
}

struct Result {
    double append = 0, repaint = 0;
    bool rebuilt = false;
};

Result Measure(CurveView &view, QImage &target, int held)
{
    view.setScene(Scene(held));
    view.render(&target);
    const int rebuilds = view.rebuildCount();
    Result r;
    r.append = MillisecondsPer(kRounds, [&](int i) {
        view.appendPoint(0, held + i, Value(held + i));
        view.render(&target);
    });
    r.repaint = MillisecondsPer(kRounds, [&](int) { view.render(&target); });
    r.rebuilt = view.rebuildCount() != rebuilds;
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    CurveView view;
    view.resize(1000, 700);
    view.show();
    QImage target(view.size() * view.devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(view.devicePixelRatioF());

    const Result few = Measure(view, target, 10);
    const Result many = Measure(view, target, kPlanned - kRounds);
    if (few.rebuilt || many.rebuilt) {
        std::fprintf(stderr, "an append rebuilt the image\n");
        return 1;
    }
    const double fewRatio = few.append / few.repaint, manyRatio = many.append / many.repaint;
    std::printf("10 points held:    append %.3f ms, repaint %.3f ms, ratio %.2f\n", few.append, few.repaint, fewRatio);
    std::printf("10000 points held: append %.3f ms, repaint %.3f ms, ratio %.2f\n", many.append, many.repaint, manyRatio);
    std::printf("growth of the ratio from 10 to 10000 points held: %.2f\n", manyRatio / fewRatio);
    return 0;
}
