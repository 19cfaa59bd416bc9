/*
 * Draws the program's icons from code, as strokes and fills on a 24 by 24 grid with y pointing
 * down. paintGlyph fits that grid to the wanted box, mirrors it if asked, and passes a Pen with
 * one colour and one stroke width to drawGlyph, which holds the shape of each glyph. Path texts
 * and the star are parsed or built once and reused. The name table ties glyphs to the strings QML
 * uses, and isDirectional tells which of them turn with the reading direction.
 */
#include "theme/tavro_icons.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>
#include <array>
#include <cmath>
#include <initializer_list>

#include "theme/svg_path.h"

namespace tavro {

namespace {

// Indexed by the enum's value, so the order here must be that of TavroGlyph: a name in the wrong
// place shows another icon. Too many names do not compile, but with too few the rest are null
// pointers.
constexpr std::array<const char*, kGlyphCount> kNames = {
    "menu",      "newChat",       "up",        "stop",          "globe",     "app",          "chat",
    "back",      "close",         "copy",      "info",          "lock",      "chevronDown",  "check",
    "trash",     "logout",        "server",    "plus",          "person",    "arrowUpRight", "sparkle",
    "pen",       "star",          "starFilled", "thumbUp",      "thumbUpFilled", "thumbDown", "thumbDownFilled",
    "retry",     "settings",      "help",      "search",        "download",  "contrast",     "gauge",
    "database",  "chevronRight",  "more",      "mic",           "attach",    "image",        "file",
    "camera",    "volume",        "folder",    "brain",         "clock",     "paperPlane",   "messengerBubble",
    "eye",       "eyeOff",
    "code",      "terminal",      "fileText",  "braces",        "palette",   "table",        "folderOpen",
    "monitor",   "tablet",        "phone",     "rocket",        "bulb",      "reload",
    "movie",     "equalizer",     "slides",    "filePdf",       "grid",      "textLines",    "fileBlank",
    "share",     "play",
    "mail",      "hub",           "draft",     "issue",         "comment",   "merge",        "commit",
    "block",     "swap",          "hourglass", "error",         "warning"};

const QPainterPath& thumbShape() {
  return svgPath(QStringLiteral(
      "M15 5.88L14 10h5.83a2 2 0 0 1 1.92 2.56l-2.33 8A2 2 0 0 1 17.5 22H4a2 2 0 0 1-2-2v-8a2 2 0 0 1 2-2h2.76a2 2 0 0 0 "
      "1.79-1.11L12 2a3.13 3.13 0 0 1 3 3.88z"));
}

const QPainterPath& starShape() {
  // Ten points, 36 degrees apart, alternate between the outer radius 9.6 and the inner 4.3. The
  // first is the top one, (12, 3); the next is about (14.5, 9.1). With the centre at y 12.6 the
  // star reaches from 3 down to about 20.4.
  static const QPainterPath star = [] {
    QPainterPath p;
    for (int i = 0; i < 10; ++i) {
      const double angle = i * M_PI / 5 - M_PI / 2;
      const double r = i % 2 == 0 ? 9.6 : 4.3;
      const QPointF pt(12 + r * std::cos(angle), 12.6 + r * std::sin(angle));
      if (i == 0) p.moveTo(pt);
      else p.lineTo(pt);
    }
    p.closeSubpath();
    return p;
  }();
  return star;
}

QPainterPath chatBubble() {
  QPainterPath p;
  p.moveTo(20, 12);
  // Both arcs belong to nearly the same circle, of radius 8 around (12, 12). This one goes
  // clockwise from the right to the lower left, less than half a turn.
  arcToPoint(p, QPointF(8.4, 19.1), 8, 8, 0, false, true);
  // The tail: out to its tip at (4, 20) and back to the circle.
  p.lineTo(4, 20);
  p.lineTo(5, 15.8);
  // The rest of the circle, over the top. It is more than half a turn, so the large-arc flag must
  // be set; without it the bubble would collapse to a shallow curve.
  arcToPoint(p, QPointF(20, 12), 8, 8, 0, true, true);
  p.closeSubpath();
  return p;
}

// Drawing helpers in grid units, all in one colour. Each drawing method sets both pen and brush
// before it draws, so the calls can come in whatever order without one leaking its style into the
// next. It keeps a reference to the painter, which must outlive it.
class Pen {
 public:
  Pen(QPainter& p, const QColor& color) : p_(p) {
    // The width is in grid units and scales with the painter: at size 18 the factor is 0.75 and
    // the stroke 1.35 wide. Round caps and joins soften the ends and corners.
    stroke_ = QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    fill_ = QBrush(color);
  }
  void line(double x1, double y1, double x2, double y2) {
    strokeOnly();
    p_.drawLine(QPointF(x1, y1), QPointF(x2, y2));
  }
  // A line almost without length: its round caps make a disc as wide as the stroke.
  void dot(double x, double y) { line(x, y, x + 0.01, y); }
  void circle(double cx, double cy, double r) {
    strokeOnly();
    p_.drawEllipse(QPointF(cx, cy), r, r);
  }
  void fillCircle(double cx, double cy, double r) {
    fillOnly();
    p_.drawEllipse(QPointF(cx, cy), r, r);
  }
  void oval(double cx, double cy, double rx, double ry) {
    strokeOnly();
    p_.drawEllipse(QPointF(cx, cy), rx, ry);
  }
  void rrect(double l, double t, double r, double b, double radius) {
    strokeOnly();
    p_.drawRoundedRect(QRectF(QPointF(l, t), QPointF(r, b)), radius, radius);
  }
  void fillRRect(double l, double t, double r, double b, double radius) {
    fillOnly();
    p_.drawRoundedRect(QRectF(QPointF(l, t), QPointF(r, b)), radius, radius);
  }
  void polyline(std::initializer_list<QPointF> pts) {
    strokeOnly();
    // Drawn as one line, so the corners get round joins; the ends are not connected.
    p_.drawPolyline(QPolygonF(QList<QPointF>(pts)));
  }
  void path(const QPainterPath& path) {
    strokeOnly();
    p_.drawPath(path);
  }
  // The text is the key of a cache that is never emptied, so pass constants, not texts put
  // together at run time.
  void svg(const char* text) { path(svgPath(QString::fromLatin1(text))); }
  void fillPath(const QPainterPath& path) {
    fillOnly();
    p_.drawPath(path);
  }
  /// A filled twin: fill first, then stroke the same outline.
  void fillThenStroke(const QPainterPath& shape) {
    // The stroke reaches 0.9 units beyond the outline. A fill alone would look smaller than the
    // unfilled glyph and have sharp corners.
    fillPath(shape);
    path(shape);
  }
  // For glyphs that need a transform of their own; they must save and restore around it, or later
  // strokes would move too.
  QPainter& painter() { return p_; }

 private:
  void strokeOnly() {
    p_.setPen(stroke_);
    p_.setBrush(Qt::NoBrush);
  }
  void fillOnly() {
    p_.setPen(Qt::NoPen);
    p_.setBrush(fill_);
  }
  QPainter& p_;
  QPen stroke_;
  QBrush fill_;
};

void drawThumb(Pen& d, bool filled) {
  if (filled) {
    d.fillThenStroke(thumbShape());
  } else {
    d.path(thumbShape());
    // The cuff line, from the top edge of the hand to its bottom edge at y 22. The filled form
    // leaves it out, as it would vanish in a fill of the same colour.
    d.line(7, 10, 7, 22);
  }
}

void drawPen(Pen& d, double baseFrom, double baseTo) {
  d.svg("M16.5 4.5a2.1 2.1 0 0 1 3 3L9 18l-4 1 1-4z");
  // The writing line under the pen; callers choose how far it reaches.
  d.line(baseFrom, 21.5, baseTo, 21.5);
}

// A sheet with its top corner folded.
void drawPage(Pen& d) {
  // The close draws the slanted edge from (19, 8) back to (14, 3); the second path adds the two
  // sides of the folded flap.
  d.svg("M14 3H7a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h10a2 2 0 0 0 2-2V8z");
  d.svg("M14 3v5h5");
}

void drawGear(Pen& d) {
  d.circle(12, 12, 6.5);
  // Eight teeth, 45 degrees apart, run from the ring at radius 6.5 out to 9. The first goes from
  // (18.5, 12) to (21, 12).
  for (int i = 0; i < 8; ++i) {
    const double a = i * M_PI / 4;
    d.line(12 + 6.5 * std::cos(a), 12 + 6.5 * std::sin(a), 12 + 9 * std::cos(a), 12 + 9 * std::sin(a));
  }
  d.circle(12, 12, 3);
}

void drawGlyph(Pen& d, TavroGlyph g) {
  using G = TavroGlyph;
  // No default on purpose of the switch's shape: a value without a case draws nothing, and
  // compilers that check enum switches can name it.
  switch (g) {
    case G::menu:
      d.line(4, 7, 20, 7);
      d.line(4, 12, 20, 12);
      d.line(4, 17, 14, 17);
      break;
    case G::newChat:
      d.svg("M15.5 4.5a2.1 2.1 0 0 1 3 3L10 16l-3.5.8.8-3.5z");
      d.line(4, 20.5, 12, 20.5);
      break;
    case G::up:
      d.line(12, 19, 12, 5);
      d.polyline({{5, 12}, {12, 5}, {19, 12}});
      break;
    case G::stop:
      d.fillRRect(6.5, 6.5, 17.5, 17.5, 2);
      break;
    case G::globe: {
      d.circle(12, 12, 9);
      d.line(3, 12, 21, 12);
      QPainterPath a;
      a.moveTo(12, 3);
      // The two meridians share their ends and differ only in direction: clockwise bows to the
      // right, the other to the left. A radius of 14 over a height of 18 gives a bow of about 3.3
      // units.
      arcToPoint(a, QPointF(12, 21), 14, 14, 0, false, true);
      QPainterPath b;
      b.moveTo(12, 3);
      arcToPoint(b, QPointF(12, 21), 14, 14, 0, false, false);
      d.path(a);
      d.path(b);
      break;
    }
    case G::app:
      d.rrect(4, 4, 10.5, 10.5, 2);
      d.rrect(13.5, 4, 20, 10.5, 2);
      d.rrect(4, 13.5, 10.5, 20, 2);
      d.rrect(13.5, 13.5, 20, 20, 2);
      break;
    case G::chat:
      d.path(chatBubble());
      break;
    case G::back:
      d.line(19, 12, 5, 12);
      d.polyline({{11, 6}, {5, 12}, {11, 18}});
      break;
    case G::close:
      d.line(6, 6, 18, 18);
      d.line(18, 6, 6, 18);
      break;
    case G::copy:
      d.rrect(9, 9, 20, 20, 2);
      // The sheet behind is an open path that stops at the front sheet's edges, at (15, 9) and (9,
      // 15), so no line crosses the front one.
      d.svg("M15 9V6a2 2 0 0 0-2-2H6a2 2 0 0 0-2 2v7a2 2 0 0 0 2 2h3");
      break;
    case G::info:
      d.circle(12, 12, 9);
      d.line(12, 11, 12, 16);
      d.dot(12, 8);
      break;
    case G::lock:
      d.rrect(5, 11, 19, 21, 2);
      // The shackle starts and ends at y 11, the top edge of the body, with a half circle of
      // radius 4 between its sides.
      d.svg("M8 11V7a4 4 0 0 1 8 0v4");
      break;
    case G::chevronDown:
      d.polyline({{7, 10}, {12, 15}, {17, 10}});
      break;
    case G::check:
      d.polyline({{5, 12.5}, {10, 17}, {19, 7}});
      break;
    case G::trash:
      d.line(4, 7, 20, 7);
      d.svg("M9 7V5a1 1 0 0 1 1-1h4a1 1 0 0 1 1 1v2");
      d.svg("M6 7l1 12a2 2 0 0 0 2 2h6a2 2 0 0 0 2-2l1-12");
      d.line(10, 11, 10, 17);
      d.line(14, 11, 14, 17);
      break;
    case G::logout:
      d.svg("M14 4h4a2 2 0 0 1 2 2v12a2 2 0 0 1-2 2h-4");
      d.line(3, 12, 14, 12);
      d.polyline({{10, 8}, {14, 12}, {10, 16}});
      break;
    case G::server:
      d.rrect(3, 4, 21, 10.5, 2);
      d.rrect(3, 13.5, 21, 20, 2);
      d.dot(7, 7.25);
      d.dot(7, 16.75);
      break;
    case G::plus:
      d.line(12, 5, 12, 19);
      d.line(5, 12, 19, 12);
      break;
    case G::person:
      d.circle(12, 8, 4);
      // The shoulders are a half circle of radius 8 that peaks at y 13, just under the head, which
      // ends at 12.
      d.svg("M4 21a8 8 0 0 1 16 0");
      break;
    case G::arrowUpRight:
      d.line(7, 17, 17, 7);
      d.polyline({{8, 7}, {17, 7}, {17, 16}});
      break;
    case G::sparkle: {
      QPainterPath p;
      p.moveTo(12, 3);
      // The control points lie one unit from the centre on both axes, which pulls the sides
      // inwards and leaves four thin points.
      p.quadTo(13, 11, 21, 12);
      p.quadTo(13, 13, 12, 21);
      p.quadTo(11, 13, 3, 12);
      p.quadTo(11, 11, 12, 3);
      p.closeSubpath();
      d.path(p);
      break;
    }
    case G::pen:
      drawPen(d, 3, 21);
      break;
    case G::star:
      d.path(starShape());
      break;
    case G::starFilled:
      d.fillThenStroke(starShape());
      break;
    case G::thumbUp:
    case G::thumbUpFilled:
      drawThumb(d, g == G::thumbUpFilled);
      break;
    case G::thumbDown:
    case G::thumbDownFilled: {
      QPainter& p = d.painter();
      p.save();
      // Together with the half turn this maps (x, y) to (24 - x, 24 - y), so the thumb stays on
      // the grid: (15, 5.88) lands at (9, 18.12). Being a turn and not a flip, it also moves the
      // cuff to the right.
      p.translate(24, 24);
      p.rotate(180);
      drawThumb(d, g == G::thumbDownFilled);
      p.restore();
      break;
    }
    case G::retry:
      // The round line ends at (3, 8), which is also the corner of the arrowhead drawn by the
      // second subpath.
      d.svg("M3 12a9 9 0 1 0 9-9 9.75 9.75 0 0 0-6.74 2.74L3 8M3 3v5h5");
      break;
    case G::settings:
      drawGear(d);
      break;
    case G::help:
      d.circle(12, 12, 9);
      d.svg("M9.5 9.5a2.5 2.5 0 1 1 3.6 2.25c-.7.35-1.1 1-1.1 1.75v.5");
      d.dot(12, 17);
      break;
    case G::search:
      d.circle(11, 11, 7);
      // The handle starts just outside the lens, whose edge on the diagonal is at about 15.95.
      d.line(20, 20, 16.1, 16.1);
      break;
    case G::download:
      d.line(12, 4, 12, 15);
      d.polyline({{7, 10}, {12, 15}, {17, 10}});
      d.svg("M20 15v3a2 2 0 0 1-2 2H6a2 2 0 0 1-2-2v-3");
      break;
    case G::contrast:
      d.circle(12, 12, 9);
      // The arc runs from the bottom up the right side and closes along x 12, so the right half is
      // filled.
      d.fillPath(svgPath(QStringLiteral("M12 18a6 6 0 0 0 0-12z")));
      break;
    case G::gauge:
      d.svg("M4.6 17.5a9 9 0 1 1 14.8 0");
      d.line(12, 14, 16, 9);
      d.dot(12, 14);
      break;
    case G::database:
      d.oval(12, 5.5, 8, 2.5);
      // The sides start at the ends of the top oval. The "s" mirrors the control point before it,
      // so the right half of the bottom curve matches the left.
      d.svg("M4 5.5v13c0 1.4 3.6 2.5 8 2.5s8-1.1 8-2.5v-13");
      d.svg("M4 12c0 1.4 3.6 2.5 8 2.5s8-1.1 8-2.5");
      break;
    case G::chevronRight:
      d.polyline({{9, 6}, {15, 12}, {9, 18}});
      break;
    case G::more:
      d.fillCircle(5, 12, 1.5);
      d.fillCircle(12, 12, 1.5);
      d.fillCircle(19, 12, 1.5);
      break;
    case G::mic:
      d.rrect(9, 3, 15, 14, 3);
      d.svg("M5.5 11a6.5 6.5 0 0 0 13 0");
      d.line(12, 17.5, 12, 21);
      d.line(8.5, 21, 15.5, 21);
      break;
    case G::attach:
      d.svg("M20 11.5l-7.8 7.8a5 5 0 0 1-7.1-7.1l8.5-8.5a3.3 3.3 0 0 1 4.7 4.7l-8.5 8.5a1.7 1.7 0 0 1-2.4-2.4l7.8-7.8");
      break;
    case G::image:
      d.rrect(3, 4, 21, 20, 2);
      d.circle(8.5, 9.5, 1.8);
      d.svg("M21 15.5l-5-5L6.5 20");
      break;
    case G::file:
      drawPage(d);
      d.line(8, 13, 16, 13);
      d.line(8, 17, 13, 17);
      break;
    case G::camera:
      d.svg("M4 8h3l2-3h6l2 3h3a1 1 0 0 1 1 1v9a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2V9a1 1 0 0 1 1-1z");
      d.circle(12, 13, 3.2);
      break;
    case G::volume:
      d.svg("M4 9.5h3.5L12 5v14l-4.5-4.5H4z");
      d.svg("M15.5 9a4 4 0 0 1 0 6");
      d.svg("M18.5 6a8 8 0 0 1 0 12");
      break;
    case G::folder:
      d.svg("M3 7a2 2 0 0 1 2-2h4l2 2h8a2 2 0 0 1 2 2v8a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2z");
      break;
    case G::brain:
      d.svg("M11 5a3 3 0 0 0-5 1.5A3 3 0 0 0 4 11a3 3 0 0 0 1 4.5A3 3 0 0 0 8 20a3 3 0 0 0 3-1.5z");
      // The mirror image of the left half: x becomes 24 - x and the sweep flags are swapped. A
      // change to one half needs the same change in the other.
      d.svg("M13 5a3 3 0 0 1 5 1.5A3 3 0 0 1 20 11a3 3 0 0 1-1 4.5A3 3 0 0 1 16 20a3 3 0 0 1-3-1.5z");
      break;
    case G::clock:
      d.circle(12, 12, 9);
      d.polyline({{12, 7}, {12, 12}, {15.5, 14}});
      break;
    case G::paperPlane:
      d.svg("M21 3L3 10.5l7 3 3 7z");
      // The crease runs from the notch of the outline at (10, 13.5) to the nose.
      d.line(10, 13.5, 21, 3);
      break;
    case G::messengerBubble:
      d.path(chatBubble());
      d.polyline({{7.8, 13.6}, {10.6, 10.6}, {13.2, 12.6}, {16.2, 9.6}});
      break;
    case G::eye:
      // An "s" with no curve before it starts from the current point, which gives the eye its
      // pointed corner at (2, 12).
      d.svg("M2 12s3.6-7 10-7 10 7 10 7-3.6 7-10 7S2 12 2 12z");
      d.circle(12, 12, 3);
      break;
    case G::eyeOff:
      d.svg("M9.9 5.2A9.6 9.6 0 0 1 12 5c6.4 0 10 7 10 7a17 17 0 0 1-2.2 3.2");
      // The outline comes in two parts with a gap beside the slash at the upper left and at the
      // lower right, so that the slash stands clear.
      d.svg("M6.6 6.6A16.6 16.6 0 0 0 2 12s3.6 7 10 7a9.4 9.4 0 0 0 5.4-1.6");
      d.svg("M9.9 9.9a3 3 0 0 0 4.2 4.2");
      d.line(3, 3, 21, 21);
      break;
    case G::code:
      d.polyline({{8.5, 7}, {3.5, 12}, {8.5, 17}});
      d.polyline({{15.5, 7}, {20.5, 12}, {15.5, 17}});
      break;
    case G::terminal:
      d.rrect(3, 4.5, 21, 19.5, 2);
      d.polyline({{7, 9.5}, {10, 12}, {7, 14.5}});
      d.line(12.5, 15, 17, 15);
      break;
    case G::fileText:
      drawPage(d);
      d.line(8, 12, 16, 12);
      d.line(8, 15, 16, 15);
      d.line(8, 18, 12, 18);
      break;
    case G::braces:
      d.svg("M9 4H8a2 2 0 0 0-2 2v3.5a2 2 0 0 1-2 2.5 2 2 0 0 1 2 2.5V18a2 2 0 0 0 2 2h1");
      d.svg("M15 4h1a2 2 0 0 1 2 2v3.5a2 2 0 0 0 2 2.5 2 2 0 0 0-2 2.5V18a2 2 0 0 1-2 2h-1");
      break;
    case G::palette:
      d.svg("M12 3a9 9 0 0 0 0 18c1.1 0 1.8-.8 1.8-1.8 0-.5-.2-.9-.5-1.2-.3-.3-.5-.7-.5-1.2 0-1 .8-1.8 1.8-1.8H17a4 4 0 0 0 4-4c0-4.4-4-8-9-8z");
      d.fillCircle(7.5, 11, 1.2);
      d.fillCircle(10.5, 7.5, 1.2);
      d.fillCircle(15, 8, 1.2);
      break;
    case G::table:
      d.rrect(3, 4, 21, 20, 2);
      d.line(3, 9.5, 21, 9.5);
      d.line(3, 14.8, 21, 14.8);
      // Starts below the first row, which is left undivided as a header.
      d.line(9.5, 9.5, 9.5, 20);
      break;
    case G::folderOpen:
      d.svg("M3 17V7a2 2 0 0 1 2-2h4l2 2h6a2 2 0 0 1 2 2v1");
      d.svg("M3 17l2.6-6a1.6 1.6 0 0 1 1.5-1H21a1 1 0 0 1 .9 1.4L19 18a1.6 1.6 0 0 1-1.5 1H5a2 2 0 0 1-2-2z");
      break;
    case G::monitor:
      d.rrect(3, 4, 21, 16, 2);
      d.line(9, 20, 15, 20);
      d.line(12, 16, 12, 20);
      break;
    case G::tablet:
      d.rrect(5, 3, 19, 21, 2);
      d.line(11, 18, 13, 18);
      break;
    case G::phone:
      d.rrect(7, 3, 17, 21, 2);
      d.line(11, 18, 13, 18);
      break;
    case G::rocket:
      d.svg("M12 15l-3-3a16 16 0 0 1 9-8.5c1 0 2 1 2 2A16 16 0 0 1 11.5 14.5z");
      d.svg("M9 12H5.5l2-3.5H11");
      d.svg("M12 15v3.5l3.5-2V13");
      d.svg("M7 16.5c-1.5 1-2 3.5-2 3.5s2.5-.5 3.5-2");
      break;
    case G::bulb:
      d.svg("M9 17.5h6M10 21h4");
      d.svg("M8.5 14.5A6 6 0 1 1 15.5 14.5c-.6.5-1 1.3-1 2.1V17.5h-5v-.9c0-.8-.4-1.6-1-2.1z");
      break;
    case G::reload:
      d.svg("M20 12a8 8 0 1 1-2.3-5.7");
      d.polyline({{20, 4}, {20, 8.5}, {15.5, 8.5}});
      break;
    case G::movie:  // a strip of film
      d.rrect(3, 4, 21, 20, 2);
      d.line(7.5, 4, 7.5, 20);
      d.line(16.5, 4, 16.5, 20);
      for (const double y : {8.0, 12.0, 16.0}) {
        d.line(3, y, 7.5, y);
        d.line(16.5, y, 21, y);
      }
      break;
    case G::equalizer:
      // The bars share the base line y 19; only their tops differ.
      d.line(5, 19, 5, 12);
      d.line(9.7, 19, 9.7, 5);
      d.line(14.3, 19, 14.3, 9);
      d.line(19, 19, 19, 14);
      break;
    case G::slides:  // a board on a stand, with a chart
      d.rrect(3, 4, 21, 15.5, 1.5);
      d.polyline({{8, 21}, {12, 15.5}, {16, 21}});
      d.line(7.5, 12, 7.5, 10);
      d.line(11, 12, 11, 7.5);
      d.line(14.5, 12, 14.5, 9);
      break;
    case G::filePdf:  // a page with a solid band
      drawPage(d);
      // The band is drawn after the page and reaches past its left edge (x 3 against 5), so it
      // covers that part of the outline.
      d.fillRRect(3, 12.5, 16, 18.5, 1.2);
      break;
    case G::grid:
      d.rrect(3, 4, 21, 20, 2);
      // The lines cut the frame into thirds: 18 units of width give x 9 and 15, and 16 of height
      // give y 9.3 and 14.7.
      d.line(3, 9.3, 21, 9.3);
      d.line(3, 14.7, 21, 14.7);
      d.line(9, 4, 9, 20);
      d.line(15, 4, 15, 20);
      break;
    case G::textLines:
      d.line(4, 6, 20, 6);
      d.line(4, 10, 20, 10);
      d.line(4, 14, 20, 14);
      d.line(4, 18, 13, 18);
      break;
    case G::fileBlank:
      drawPage(d);
      break;
    case G::share:
      d.circle(17.5, 5.5, 2.5);
      d.circle(6.5, 12, 2.5);
      d.circle(17.5, 18.5, 2.5);
      // The links end at the edges of the rings, not at their centres, because the rings are not
      // filled and would show the lines inside.
      d.line(8.7, 10.7, 15.3, 6.8);
      d.line(8.7, 13.3, 15.3, 17.2);
      break;
    case G::play: {
      QPainterPath triangle;
      triangle.moveTo(8, 5.5);
      triangle.lineTo(18.5, 12);
      triangle.lineTo(8, 18.5);
      triangle.closeSubpath();
      // The stroke's round joins soften the corners of the triangle.
      d.fillThenStroke(triangle);
      break;
    }
    case G::mail:  // an envelope
      d.rrect(3, 5, 21, 19, 2);
      d.polyline({{3.5, 6.5}, {12, 13}, {20.5, 6.5}});
      break;
    case G::hub:  // a centre joined to three nodes
      d.circle(12, 12, 2.6);
      d.circle(5, 5.5, 2);
      d.circle(19, 5.5, 2);
      d.circle(12, 20.5, 2);
      d.line(10.1, 10.2, 6.4, 6.9);
      d.line(13.9, 10.2, 17.6, 6.9);
      // From the edge of the centre ring (12 + 2.6) to the edge of the lower node (20.5 - 2); a
      // change of a radius must move these ends too.
      d.line(12, 14.6, 12, 18.5);
      break;
    case G::draft:  // a page being written on
      // The page is left open from (18, 11) to (11, 20), where the pen lies.
      d.svg("M11 20H6a2 2 0 0 1-2-2V6a2 2 0 0 1 2-2h8l4 4v3");
      d.svg("M18.4 13.6a1.6 1.6 0 0 1 2.3 2.3L15 21.6l-3 .7.7-3z");
      break;
    case G::issue:  // a ring around a dot
      d.circle(12, 12, 9);
      d.fillCircle(12, 12, 2);
      break;
    case G::comment:  // a square bubble with its tail below
      d.svg("M4 6a2 2 0 0 1 2-2h12a2 2 0 0 1 2 2v9a2 2 0 0 1-2 2h-8l-4 3.5V17a2 2 0 0 1-2-2z");
      break;
    case G::merge:  // a branch joining the line it left
      d.circle(6, 5, 2.2);
      d.circle(6, 19, 2.2);
      d.circle(18, 12, 2.2);
      d.line(6, 7.2, 6, 16.8);
      // Leaves the upper node downwards, turns with a radius of 3.5 and stops at 15.8, the left
      // edge of the node at x 18.
      d.svg("M6 7.2v1.3a3.5 3.5 0 0 0 3.5 3.5h6.3");
      break;
    case G::commit:  // a point on a line
      d.circle(12, 12, 3.5);
      d.line(3, 12, 8.5, 12);
      d.line(15.5, 12, 21, 12);
      break;
    case G::block:  // a struck-through circle
      d.circle(12, 12, 9);
      // The ends lie on the ring: 9 units along the diagonal are about 6.4 on each axis, and 12 -
      // 6.4 = 5.6.
      d.line(5.6, 5.6, 18.4, 18.4);
      break;
    case G::swap:  // two arrows going opposite ways
      d.line(20, 7, 5, 7);
      d.polyline({{16, 3}, {20, 7}, {16, 11}});
      d.line(4, 17, 19, 17);
      d.polyline({{8, 13}, {4, 17}, {8, 21}});
      break;
    case G::hourglass:
      d.line(6.5, 3, 17.5, 3);
      d.line(6.5, 21, 17.5, 21);
      d.svg("M8 3v3.5a4 4 0 0 0 1.6 3.2L12 12l2.4-2.3A4 4 0 0 0 16 6.5V3");
      // The upper half turned over (y becomes 24 - y); the two meet at the centre.
      d.svg("M8 21v-3.5a4 4 0 0 1 1.6-3.2L12 12l2.4 2.3a4 4 0 0 1 1.6 3.2V21");
      break;
    case G::error:  // an exclamation mark in a circle
      d.circle(12, 12, 9);
      d.line(12, 7.5, 12, 13);
      d.dot(12, 16.5);
      break;
    case G::warning:  // an exclamation mark in a triangle
      d.svg("M10.3 4.2a2 2 0 0 1 3.4 0l7.5 13A2 2 0 0 1 19.5 20h-15a2 2 0 0 1-1.7-3z");
      d.line(12, 9.5, 12, 13.5);
      d.dot(12, 16.8);
      break;
  }
}

}  // namespace

// The value is used as an index without a check, so it must be one of the enum's own.
QString glyphName(TavroGlyph glyph) { return QString::fromLatin1(kNames[size_t(glyph)]); }

std::optional<TavroGlyph> glyphFromName(const QString& name) {
  // The reverse of glyphName: an exact, case-sensitive match, and nothing for an unknown name.
  for (int i = 0; i < kGlyphCount; ++i)
    if (name == QLatin1String(kNames[size_t(i)])) return TavroGlyph(i);
  return std::nullopt;
}

bool isDirectional(TavroGlyph g) {
  using G = TavroGlyph;
  switch (g) {
    // Not the pen: held in the writing hand, it keeps its slant in either direction.
    case G::menu: case G::back: case G::chat: case G::logout: case G::arrowUpRight: case G::newChat:
    case G::chevronRight:
      return true;
    // Glyphs are not mirrored unless listed above, so a new one that points along the reading
    // direction must be added there.
    default:
      return false;
  }
}

void paintGlyph(QPainter& painter, TavroGlyph glyph, const QColor& color, const QSizeF& box, bool mirrored) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  if (mirrored) {
    // Maps x to width - x: in a box 18 wide, the tip of the back arrow at 5 * 0.75 = 3.75 moves to
    // 14.25. This comes before the grid scaling because the shift is in box units.
    painter.translate(box.width(), 0);
    painter.scale(-1, 1);
  }
  // The shorter side decides, so the glyph keeps its proportions. In a box that is not square it
  // is not centred: it sits at the left or, mirrored, at the right.
  const double scale = std::min(box.width(), box.height()) / 24.0;
  painter.scale(scale, scale);
  Pen pen(painter, color);
  drawGlyph(pen, glyph);
  painter.restore();
}

}  // namespace tavro
