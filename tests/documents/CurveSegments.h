#pragma once

#include "../support/PaintRecorder.h"
#include "documents/common/CurveRenderer.h"
#include "documents/common/CurveScene.h"
#include "documents/common/CurveView.h"

#include <QLineF>
#include <QList>
#include <QPainter>

namespace halvex {

// The segments of a window's first curve as its picture draws them, in twips of the picture.
inline QList<QLineF> CurveSegments(CurveView &view)
{
    CurveScene scene = view.scene();
    scene.mapping = view.mapping();
    test::PaintRecorder device;
    QPainter p(&device);
    RenderCurves(p, scene);
    p.end();
    return device.linesIn(scene.series.at(0).color);
}

} // namespace halvex
