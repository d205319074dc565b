#pragma once

#include <vector>

class QPainter;
class QString;

namespace halvex {

struct CurveScene;
struct CurveMark;
struct PlotMapping;

// Draws a whole curve picture (frame and axes, curves, legend, marks) into any painter whose
// coordinates are twips of the picture: the screen's backing image, a printer page or a file.
void RenderCurveScene(QPainter &painter, const CurveScene &scene);

// The steps of a redraw (frame, curves, legend, marks), also usable on their own.
void RenderCurveFrame(QPainter &painter, const CurveScene &scene);
void RenderCurves(QPainter &painter, const CurveScene &scene);
void RenderLegend(QPainter &painter, const CurveScene &scene);
void RenderMarks(QPainter &painter, const CurveScene &scene, const std::vector<CurveMark> &marks);

// Whether the picture is large enough for its frame, else it shows "Error!." alone; and whether
// it is large enough for curves, legend and marks (never without the frame). A printed picture
// always is.
[[nodiscard]] bool FrameFits(const CurveScene &scene);
[[nodiscard]] bool CurvesFit(const CurveScene &scene);
// The scene's mapping on a picture `width` × `height` twips large. A legend that sets the right
// margin takes 2000 twips, or as much more as shows its longest title, and never more than half
// the width right of the left margin.
[[nodiscard]] PlotMapping SizedMapping(const CurveScene &scene, double width, double height);
// Draws the one segment of a series that ends at point `index`, exactly as RenderCurves draws it.
void RenderCurveSegment(QPainter &painter, const CurveScene &scene, int seriesIndex, int index);

// Text with its top-left corner at (x, y) in the text's own direction: 0 degrees, or rotated
// by 90 (reading upward) or 270 (reading downward) degrees counterclockwise.
void DrawTextAt(QPainter &painter, double x, double y, const QString &text, int rotation = 0);

// The left end of a text `w` twips wide meant to start at `x`, moved where needed to lie whole
// inside a picture `pictureWidth` twips wide, a small gap from its edges (a long number beside
// a frame would run past the picture's edge).
[[nodiscard]] double TextLeftInside(double x, double w, double pictureWidth);

} // namespace halvex
