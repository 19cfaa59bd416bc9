/*
 * Turns SVG path text into a QPainterPath. The text is first split into command letters and
 * numbers; parseSvgPath then walks the tokens with a current point, the start of the subpath and
 * the last cubic control point, which relative, closing and smooth commands need. Arcs go through
 * arcToPoint, which finds the ellipse's centre and adds cubic curves. svgPath puts a lock-guarded
 * cache in front of the parser.
 */
#include "theme/svg_path.h"

#include <QRegularExpression>
#include <QtMath>
#include <cmath>
#include <map>
#include <mutex>
#include <vector>

namespace tavro {

namespace {

struct Token {
  QChar command;  // null for a number
  double number = 0;
};

std::vector<Token> tokenize(const QString& text) {
  // Numbers need no separator where a sign or a second point begins the next one: "-3.5.8-2" gives
  // -3.5, .8 and -2. Digits in a row are one number, so arc flags must be written apart ("0 1",
  // not "01"). Characters that match neither group are skipped.
  static const QRegularExpression re(
      QStringLiteral("([MmLlHhVvCcSsQqAaZz])|([+-]?(?:\\d*\\.\\d+|\\d+\\.?)(?:[eE][+-]?\\d+)?)"));
  std::vector<Token> out;
  auto it = re.globalMatch(text);
  while (it.hasNext()) {
    const auto m = it.next();
    if (m.capturedLength(1) > 0) {
      out.push_back({m.captured(1).at(0), 0});
    } else {
      out.push_back({QChar(), m.captured(2).toDouble()});
    }
  }
  return out;
}

// One arc segment of at most a quarter turn as a cubic curve.
void arcSegment(QPainterPath& path, double cx, double cy, double rx, double ry, double phi, double t1, double t2) {
  // The handle length that makes a cubic follow the arc closely: for a quarter turn, 4/3 *
  // tan(22.5°) is about 0.552 of the radius. The fit worsens with the angle, so the caller splits
  // longer arcs.
  const double alpha = 4.0 / 3.0 * std::tan((t2 - t1) / 4);
  const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
  auto point = [&](double t) {
    const double x = rx * std::cos(t), y = ry * std::sin(t);
    return QPointF(cx + x * cosPhi - y * sinPhi, cy + x * sinPhi + y * cosPhi);
  };
  auto derivative = [&](double t) {
    const double x = -rx * std::sin(t), y = ry * std::cos(t);
    return QPointF(x * cosPhi - y * sinPhi, x * sinPhi + y * cosPhi);
  };
  const QPointF p1 = point(t1), p2 = point(t2);
  path.cubicTo(p1 + alpha * derivative(t1), p2 - alpha * derivative(t2), p2);
}

}  // namespace

void arcToPoint(QPainterPath& path, const QPointF& to, double rx, double ry, double rotationDegrees, bool largeArc,
                bool clockwise) {
  const QPointF from = path.currentPosition();
  if (from == to) return;
  rx = std::abs(rx);
  ry = std::abs(ry);
  // A radius of zero leaves no ellipse, and the divisions below would fail, so the arc becomes a
  // straight line.
  if (rx == 0 || ry == 0) {
    path.lineTo(to);
    return;
  }
  const double phi = qDegreesToRadians(rotationDegrees);
  const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
  const double dx = (from.x() - to.x()) / 2, dy = (from.y() - to.y()) / 2;
  // Half the chord, turned into the ellipse's own axes; the centre is found there and turned back
  // afterwards.
  const double x1 = cosPhi * dx + sinPhi * dy, y1 = -sinPhi * dx + cosPhi * dy;
  // Above 1 the radii are too small to reach both ends, and both grow by the same factor. From
  // (0,0) to (10,0) with radius 2, lambda is 6.25, so the radius becomes 2 * 2.5 = 5.
  const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
  if (lambda > 1) {
    rx *= std::sqrt(lambda);
    ry *= std::sqrt(lambda);
  }
  const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
  const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
  // Once the radii are grown to just fit, num is about zero and rounding can push it below, which
  // sqrt must not see.
  double coef = den == 0 ? 0 : std::sqrt(std::max(0.0, num / den));
  // Two ellipses pass through both ends; the two flags together choose the centre, one side when
  // they are equal and the other when they differ.
  if (largeArc == clockwise) coef = -coef;
  const double cxp = coef * rx * y1 / ry, cyp = -coef * ry * x1 / rx;
  const double cx = cosPhi * cxp - sinPhi * cyp + (from.x() + to.x()) / 2;
  const double cy = sinPhi * cxp + cosPhi * cyp + (from.y() + to.y()) / 2;
  auto angle = [](double ux, double uy, double vx, double vy) {
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
  };
  const double t1 = angle(1, 0, (x1 - cxp) / rx, (y1 - cyp) / ry);
  double dt = angle((x1 - cxp) / rx, (y1 - cyp) / ry, (-x1 - cxp) / rx, (-y1 - cyp) / ry);
  // The angle comes back between -π and π; a full turn is added or taken off so that its sign
  // follows the asked direction. With y pointing down, clockwise means growing angles.
  if (!clockwise && dt > 0) dt -= 2 * M_PI;
  if (clockwise && dt < 0) dt += 2 * M_PI;
  // The small deduction keeps rounding from adding a piece: a half turn that comes out just above
  // 2 quarters still gives 2 segments.
  const int segments = int(std::ceil(std::abs(dt) / (M_PI / 2) - 1e-9));
  const double step = dt / std::max(1, segments);
  for (int i = 0; i < segments; ++i) arcSegment(path, cx, cy, rx, ry, phi, t1 + i * step, t1 + (i + 1) * step);
}

QPainterPath parseSvgPath(const QString& text) {
  const auto tokens = tokenize(text);
  QPainterPath path;
  QPointF current(0, 0), start(0, 0);
  QPointF lastControl;
  bool hasLastControl = false;
  QChar command;
  size_t i = 0;
  auto number = [&]() -> double {
    Q_ASSERT_X(i < tokens.size() && tokens[i].command.isNull(), "parseSvgPath", "path text ends inside a command");
    // In a build without asserts, missing numbers read as 0, so a text that is cut short still
    // ends the loop.
    return i < tokens.size() ? tokens[i++].number : 0;
  };
  while (i < tokens.size()) {
    if (!tokens[i].command.isNull()) {
      command = tokens[i].command;
      ++i;
      // A close takes no numbers, so it must run at once; other letters wait for the numbers that
      // follow.
      if (command != u'Z' && command != u'z') continue;
    }
    // Numbers before the first command have no meaning and are passed over.
    if (command.isNull()) {
      ++i;
      continue;
    }
    const bool rel = command.isLower();
    const QPointF base = rel ? current : QPointF(0, 0);
    switch (command.toUpper().unicode()) {
      case 'M': {
        const double x = number(), y = number();
        current = base + QPointF(x, y);
        start = current;
        path.moveTo(current);
        // Further pairs after a move are lines, in the same relative or absolute form. For the
        // other commands the letter simply stays, so "l1 1 2 2" draws two lines.
        command = rel ? QChar(u'l') : QChar(u'L');
        hasLastControl = false;
        break;
      }
      case 'L': {
        const double x = number(), y = number();
        current = base + QPointF(x, y);
        path.lineTo(current);
        hasLastControl = false;
        break;
      }
      case 'H': {
        const double x = number();
        current = QPointF(rel ? current.x() + x : x, current.y());
        path.lineTo(current);
        hasLastControl = false;
        break;
      }
      case 'V': {
        const double y = number();
        current = QPointF(current.x(), rel ? current.y() + y : y);
        path.lineTo(current);
        hasLastControl = false;
        break;
      }
      case 'C': {
        const double a = number(), b = number(), c = number(), d = number(), e = number(), f = number();
        const QPointF c1 = base + QPointF(a, b), c2 = base + QPointF(c, d), end = base + QPointF(e, f);
        path.cubicTo(c1, c2, end);
        lastControl = c2;
        hasLastControl = true;
        current = end;
        break;
      }
      case 'S': {
        const double c = number(), d = number(), e = number(), f = number();
        // The first control point mirrors the last one around the current point, which keeps the
        // join smooth. With no cubic just before, it is the current point itself.
        const QPointF c1 = hasLastControl ? 2 * current - lastControl : current;
        const QPointF c2 = base + QPointF(c, d), end = base + QPointF(e, f);
        path.cubicTo(c1, c2, end);
        lastControl = c2;
        hasLastControl = true;
        current = end;
        break;
      }
      case 'Q': {
        const double a = number(), b = number(), c = number(), d = number();
        const QPointF c1 = base + QPointF(a, b), end = base + QPointF(c, d);
        path.quadTo(c1, end);
        hasLastControl = false;
        current = end;
        break;
      }
      case 'A': {
        const double rx = number(), ry = number(), rot = number(), large = number(), sweep = number();
        const double x = number(), y = number();
        const QPointF end = base + QPointF(x, y);
        arcToPoint(path, end, rx, ry, rot, large != 0, sweep != 0);
        current = end;
        hasLastControl = false;
        break;
      }
      case 'Z': {
        path.closeSubpath();
        // The next relative command counts from where the subpath began, not from the last point
        // drawn.
        current = start;
        hasLastControl = false;
        // A number right after a close is skipped.
        if (i < tokens.size() && tokens[i].command.isNull()) ++i;
        break;
      }
      default:
        ++i;
        break;
    }
  }
  return path;
}

const QPainterPath& svgPath(const QString& text) {
  static std::mutex mutex;
  static std::map<QString, QPainterPath> cache;  // node-based: references stay valid
  // Held while parsing too, so two threads cannot enter the same text twice. Entries are never
  // removed, which keeps returned references valid after the lock is gone but makes this fit for
  // constant texts only.
  std::lock_guard lock(mutex);
  auto it = cache.find(text);
  if (it == cache.end()) it = cache.emplace(text, parseSvgPath(text)).first;
  return it->second;
}

}  // namespace tavro
