#pragma once
// A reader of the SVG path notation (M L H V C S Q A Z, upper and lower case)
// for the program's own drawings.

#include <QPainterPath>
#include <QString>

namespace tavro {

QPainterPath parseSvgPath(const QString& text);
/// The parsed path of a constant path text, parsed once and kept.
const QPainterPath& svgPath(const QString& text);

/// Appends an SVG endpoint arc from the path's current point to `to`.
void arcToPoint(QPainterPath& path, const QPointF& to, double rx, double ry, double rotationDegrees, bool largeArc,
                bool clockwise);

}  // namespace tavro
