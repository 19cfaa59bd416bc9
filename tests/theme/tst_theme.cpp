/*
 * Calls the theme code directly and compares colours, sizes, path points and rendered pixels with
 * expected values. Table-driven slots get their rows from the slot of the same name ending in
 * _data, which Qt Test calls first. Glyphs are painted into off-screen images, so their shape and
 * direction are judged from alpha alone. Slots that read the controller's colours pin the system
 * scheme first, so the desktop's own setting cannot decide the result. Tight letter spacing is
 * static state shared by the whole run, so the slot that turns it off must turn it on again.
 */
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include "theme/fonts.h"
#include "theme/provider_styles.h"
#include "theme/svg_path.h"
#include "theme/tavro_icons.h"
#include "theme/tavro_theme.h"
#include "theme/theme_controller.h"

using namespace tavro;

namespace {

QImage renderGlyph(TavroGlyph g, bool mirrored, QSize size = QSize(48, 48)) {
  QImage img(size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has uninitialised pixels, and the callers count or compare alpha, so the image
  // must start fully transparent.
  img.fill(Qt::transparent);
  QPainter p(&img);
  paintGlyph(p, g, Qt::black, QSizeF(size), mirrored);
  return img;
}

// Curves contribute their control points as elements too, so exact lists are compared only for
// paths made of straight lines.
QList<QPointF> points(const QPainterPath& path) {
  QList<QPointF> out;
  for (int i = 0; i < path.elementCount(); ++i) out.append(QPointF(path.elementAt(i)));
  return out;
}

}  // namespace

class TestTheme : public QObject {
  Q_OBJECT

 private slots:
  void palettes_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QList<quint32>>("expected");
    // Values are 0xAARRGGBB in the order of the list in palettes(). Shadow and scrim are
    // translucent: the light scrim's alpha 0x66 is 102 of 255, or 40%, and the dark one's 0x99 is
    // 60%.
    QTest::newRow("light") << false
                           << QList<quint32>{0xFFF5F6FA, 0xFFFFFFFF, 0xFFEEF0F6, 0xFF0B0D1A, 0xFF5A6078, 0xFFE1E4EE,
                                             0xFF3D4BFF, 0xFF2B37D9, 0xFFE9EBFF, 0xFFFFFFFF, 0xFFFF6A3D, 0xFF16865A,
                                             0xFFD23F2A, 0x240B0D1A, 0x6607080F, 0xFFFFFFFF};
    QTest::newRow("dark") << true
                          << QList<quint32>{0xFF07080F, 0xFF0F111C, 0xFF161927, 0xFFEEF0FA, 0xFF9AA0BA, 0xFF232739,
                                            0xFF5B67FF, 0xFFA8AEFF, 0xFF1A1D42, 0xFFFFFFFF, 0xFFFF8460, 0xFF4CC38A,
                                            0xFFF07A63, 0x99000000, 0x99000000, 0xFFFFFFFF};
  }
  void palettes() {
    QFETCH(bool, dark);
    QFETCH(QList<quint32>, expected);
    const TavroColors& c = dark ? TavroColors::dark() : TavroColors::light();
    // Colours are matched with the expected values by position alone, so a colour added or moved
    // here needs the same change in both rows.
    const QList<QColor> actual{c.background, c.surface, c.surfaceMuted, c.ink,     c.inkMuted, c.line,
                               c.accent,     c.accentInk, c.accentSoft, c.onAccent, c.warm,    c.success,
                               c.danger,     c.shadow,  c.scrim,        c.paper};
    for (int i = 0; i < actual.size(); ++i) QCOMPARE(actual[i].rgba(), expected[i]);
  }

  void themeAssembly() {
    const auto light = buildTavroTheme(Brightness::light, ReplyFont::serif);
    const auto dark = buildTavroTheme(Brightness::dark, ReplyFont::legible);
    // The snack action takes the accent ink of the opposite palette: the light theme shows
    // 0xFFA8AEFF, which is the dark palette's accentInk, and the dark theme shows the light one's.
    QCOMPARE(light.components.snackAction.rgba(), 0xFFA8AEFFu);
    QCOMPARE(light.scheme.inversePrimary.rgba(), 0xFFA8AEFFu);
    QCOMPARE(dark.components.snackAction.rgba(), 0xFF2B37D9u);
    QCOMPARE(dark.scheme.inversePrimary.rgba(), 0xFF2B37D9u);
    QCOMPARE(dark.replyFont, ReplyFont::legible);
    QCOMPARE(light.scheme.primary, TavroColors::light().accent);
    // Alpha is stored as an integer, so 0.26 does not come back exactly; rounding to whole percent
    // absorbs that.
    QCOMPARE(qRound(light.components.selection.alphaF() * 100), 26);
  }

  void letterSpacingFollowsTheSwitch() {
    TavroText::setTightLetterSpacing(true);
    QCOMPARE(TavroText::display(Qt::black, 20).letterSpacing, -0.5);
    QCOMPARE(buildTavroTheme(Brightness::light, ReplyFont::serif).components.appBarTitle.letterSpacing, -0.2);
    TavroText::setTightLetterSpacing(false);
    QCOMPARE(TavroText::display(Qt::black, 20).letterSpacing, 0.0);
    QCOMPARE(TavroText::serif(Qt::black, 20).letterSpacing, 0.0);
    // The app bar title keeps its tracking in every language.
    QCOMPARE(buildTavroTheme(Brightness::light, ReplyFont::serif).components.appBarTitle.letterSpacing, -0.2);
    // Later slots run in the same process and would otherwise see untracked text.
    TavroText::setTightLetterSpacing(true);
  }

  void textStyles() {
    // The second variation follows the text size but is held between 8 and 60: size 6 gives 8,
    // size 72 gives 60, and 30 passes through unchanged. The first one carries the weight.
    QCOMPARE(TavroText::serif(Qt::black, 6).variations.at(1).second, 8.0);
    QCOMPARE(TavroText::serif(Qt::black, 72).variations.at(1).second, 60.0);
    QCOMPARE(TavroText::serif(Qt::black, 30).variations.at(1).second, 30.0);
    QCOMPARE(TavroText::serif(Qt::black, 30, 600).variations.at(0), qMakePair(QStringLiteral("wght"), 600.0));
    const TextStyle serif = TavroText::reading(Qt::black);
    QCOMPARE(serif.family, QStringLiteral("SourceSerif4"));
    QCOMPARE(serif.size, 16.5);
    QCOMPARE(serif.height, 1.65);
    const TextStyle sans = TavroText::reading(Qt::black, ReplyFont::sans);
    QCOMPARE(sans.family, QStringLiteral("Geist"));
    QCOMPARE(sans.size, 16.0);
    QCOMPARE(sans.height, 1.62);
    // An explicit size replaces the reply font's own default, which differs per font: 16.5 for
    // serif, 16 for sans.
    const TextStyle legible = TavroText::reading(Qt::black, ReplyFont::legible, 15);
    QCOMPARE(legible.family, QStringLiteral("AtkinsonHyperlegible"));
    QCOMPARE(legible.size, 15.0);
    QCOMPARE(legible.letterSpacing, 0.1);
    const TextStyle mono = TavroText::mono(13.5);
    // Without a colour argument the style leaves its colour unset instead of falling back to
    // black.
    QVERIFY(!mono.color);
    QCOMPARE(mono.height, 1.6);
    QCOMPARE(mono.fallbacks.first(), QStringLiteral("Menlo"));
  }

  void blending() {
    const TavroColors& a = TavroColors::light();
    const TavroColors& b = TavroColors::dark();
    // Both ends must be exact, not merely close: the controller slots compare the finished blend
    // with the target palette for equality.
    QCOMPARE(a.lerp(b, 0), a);
    QCOMPARE(a.lerp(b, 1), b);
    // Addresses are compared, so a null argument must yield the light() object itself and not an
    // equal copy.
    QCOMPARE(&TavroColors::of(nullptr), &TavroColors::light());
    // Fonts cannot be mixed, so the blend picks one; exactly 0.5 already belongs to the new font.
    QCOMPARE(lerpReplyFont(ReplyFont::serif, ReplyFont::sans, 0.49), ReplyFont::serif);
    QCOMPARE(lerpReplyFont(ReplyFont::serif, ReplyFont::sans, 0.5), ReplyFont::sans);
  }

  void controllerFollowsModeAndSystem() {
    ThemeController theme(nullptr);
    // With no duration a change lands inside the setter, so the next line can read the final
    // colours.
    theme.setAnimationDuration(0);
    theme.systemScheme().setOverride(false);
    theme.setMode(QStringLiteral("auto"));
    QVERIFY(!theme.dark());
    theme.systemScheme().setOverride(true);
    QVERIFY(theme.dark());
    QCOMPARE(theme.colors(), TavroColors::dark());
    // The system override is still dark here, which shows that an explicit mode wins over it.
    theme.setMode(QStringLiteral("light"));
    QVERIFY(!theme.dark());
    QCOMPARE(theme.colors(), TavroColors::light());
    // An unknown mode selects "auto" and does not keep the previous "light".
    theme.setMode(QStringLiteral("bogus"));
    QCOMPARE(theme.mode(), QStringLiteral("auto"));
  }

  void themeChangeAnimates() {
    ThemeController theme(nullptr);
    theme.systemScheme().setOverride(false);
    theme.setMode(QStringLiteral("light"));
    theme.setAnimationDuration(200);
    theme.setMode(QStringLiteral("dark"));
    // Right after the change the colours are still on their way.
    QVERIFY(theme.colors() != TavroColors::dark());
    // The animation advances only while the event loop runs; QTRY_COMPARE runs it and retries for
    // up to five seconds by default, ample for 200 ms.
    QTRY_COMPARE(theme.colors(), TavroColors::dark());
  }

  // The reply font does not blend: replies keep the old font for the first
  // half of a theme change and take the new one from its midpoint, with the
  // colours or alone.
  void replyFontSwitchesAtTheMidpoint_data() {
    QTest::addColumn<bool>("withColours");
    QTest::newRow("font alone") << false;
    QTest::newRow("with a brightness change") << true;
  }

  void replyFontSwitchesAtTheMidpoint() {
    QFETCH(bool, withColours);
    ThemeController theme(nullptr);
    theme.systemScheme().setOverride(false);
    // The starting state is set without animation, so the blend measured below begins at a settled
    // light theme with the serif font.
    theme.setAnimationDuration(0);
    theme.setMode(QStringLiteral("light"));
    theme.setReplyFont(ReplyFont::serif);
    const QString serifFamily = theme.readingFont().family();
    theme.setAnimationDuration(200);
    // The spy is created after the setup, so the setup's own font change is not counted.
    QSignalSpy switched(&theme, &ThemeController::shownReplyFontChanged);

    theme.setReplyFont(ReplyFont::sans);
    if (withColours) theme.setMode(QStringLiteral("dark"));
    // replyFont() reports the choice at once, while shownReplyFont() lags behind until the
    // midpoint.
    QCOMPARE(theme.replyFont(), ReplyFont::sans);
    // Pausing takes the blend off the real clock, so a slow machine cannot skip a step. Of 200 ms,
    // 99 is a fraction of 0.495 and keeps serif; 100 is 0.5 and switches to sans.
    theme.blend().pause();
    theme.blend().setCurrentTime(99);
    QCOMPARE(theme.shownReplyFont(), ReplyFont::serif);
    QCOMPARE(theme.readingFont().family(), serifFamily);
    QCOMPARE(switched.count(), 0);
    theme.blend().setCurrentTime(100);
    QCOMPARE(theme.shownReplyFont(), ReplyFont::sans);
    QCOMPARE(theme.shownReplyFontKeyText(), QStringLiteral("sans"));
    QVERIFY(theme.readingFont().family() != serifFamily);
    QCOMPARE(switched.count(), 1);
    if (withColours) QVERIFY(theme.colors() != TavroColors::dark());
    // Reaching the end must not announce the font a second time.
    theme.blend().setCurrentTime(200);
    QCOMPARE(switched.count(), 1);
    if (withColours) QCOMPARE(theme.colors(), TavroColors::dark());
  }

  void replyFontWithoutAnimationSwitchesAtOnce() {
    ThemeController theme(nullptr);
    theme.setAnimationDuration(0);
    theme.setReplyFont(ReplyFont::legible);
    QCOMPARE(theme.shownReplyFont(), ReplyFont::legible);
  }

  void systemSchemeRule_data() {
    QTest::addColumn<QString>("gtkTheme");
    QTest::addColumn<int>("lightness");
    QTest::addColumn<bool>("dark");
    // A light palette reading of 240 stands beside the dark theme name, so the name alone has to
    // decide.
    QTest::newRow("gtk dark variant") << "Adwaita:dark" << 240 << true;
    QTest::newRow("dark palette") << "" << 30 << true;
    QTest::newRow("light palette") << "" << 240 << false;
    // A lightness of -1 means there is no reading and must not pass for a very dark one, although
    // it is below 30.
    QTest::newRow("no palette") << "" << -1 << false;
  }
  void systemSchemeRule() {
    QFETCH(QString, gtkTheme);
    QFETCH(int, lightness);
    QFETCH(bool, dark);
    QCOMPARE(SystemColorScheme::readsDark(gtkTheme, lightness), dark);
  }

  void pathReader() {
    // Lower-case commands are relative: from (1,1), l2 0 reaches (3,1), h3 (6,1) and v4 (6,5); z
    // then adds a line back to (1,1).
    QCOMPARE(points(parseSvgPath(QStringLiteral("m1 1 l2 0 h3 v4 z"))),
             (QList<QPointF>{{1, 1}, {3, 1}, {6, 1}, {6, 5}, {1, 1}}));
    // Further pairs after a move are read as lines.
    QCOMPARE(points(parseSvgPath(QStringLiteral("M2 2 4 4 6 2"))), (QList<QPointF>{{2, 2}, {4, 4}, {6, 2}}));
    // A number right after a close is skipped; the next pair continues from the start.
    QCOMPARE(points(parseSvgPath(QStringLiteral("M1 1L5 1z9 l1 1"))), (QList<QPointF>{{1, 1}, {5, 1}, {1, 1}, {1, 1}, {2, 2}}));
    // Numbers written without separators, exponents and leading points.
    QCOMPARE(points(parseSvgPath(QStringLiteral("M.5-1.5L1e1,2"))), (QList<QPointF>{{0.5, -1.5}, {10, 2}}));
    const QString text = QStringLiteral("M3 3h4");
    // Comparing addresses shows that the second call returns the stored path and does not parse
    // the text again.
    QCOMPARE(&svgPath(text), &svgPath(text));
  }

  void arcsEndWhereTheySay() {
    const QPainterPath p = parseSvgPath(QStringLiteral("M12 18a6 6 0 0 0 0-12z"));
    // A straight line closed again has just three elements, so more than three shows that the arc
    // became a curve.
    QVERIFY(p.elementCount() > 3);
    const QPainterPath arc = parseSvgPath(QStringLiteral("M2 12A10 10 0 0 1 22 12"));
    // The circle is centred on (12,12) with radius 10: passing over the top reaches y = 2, whereas
    // passing underneath would never rise above y = 12.
    QVERIFY(qAbs(arc.currentPosition().x() - 22) < 1e-9);
    // Clockwise from the left to the right passes over the top (smaller y).
    QVERIFY(arc.boundingRect().top() < 3);
  }

  void directionalGlyphsMirror() {
    QVERIFY(isDirectional(TavroGlyph::back));
    QVERIFY(isDirectional(TavroGlyph::chevronRight));
    QVERIFY(!isDirectional(TavroGlyph::chevronDown));
    QVERIFY(!isDirectional(TavroGlyph::up));
    // A pen has no direction: the edit buttons keep it as drawn in Arabic too.
    QVERIFY(!isDirectional(TavroGlyph::pen));
    const QImage ltr = renderGlyph(TavroGlyph::back, false);
    const QImage rtl = renderGlyph(TavroGlyph::back, true);
    QVERIFY(ltr != rtl);
    const QImage flipped = ltr.mirrored(true, false);
    // Antialiased edges can come out slightly different when drawn mirrored, so a pixel counts
    // only if its alpha is off by more than 40 of 255.
    int differing = 0;
    for (int y = 0; y < ltr.height(); ++y)
      for (int x = 0; x < ltr.width(); ++x)
        if (qAbs(qAlpha(flipped.pixel(x, y)) - qAlpha(rtl.pixel(x, y))) > 40) ++differing;
    QCOMPARE(differing, 0);
  }

  void thumbDownIsThumbUpTurned() {
    const QImage up = renderGlyph(TavroGlyph::thumbUp, false);
    const QImage down = renderGlyph(TavroGlyph::thumbDown, false);
    // Mirroring on both axes equals a half turn. A few edge pixels may still differ, hence the
    // limit of under 10 among 2304.
    const QImage turned = up.mirrored(true, true);
    int differing = 0;
    for (int y = 0; y < up.height(); ++y)
      for (int x = 0; x < up.width(); ++x)
        if (qAbs(qAlpha(turned.pixel(x, y)) - qAlpha(down.pixel(x, y))) > 40) ++differing;
    QVERIFY2(differing < 10, qPrintable(QString::number(differing)));
  }

  void everyGlyphDraws() {
    // The cast relies on glyph values running from 0 to kGlyphCount - 1 without gaps.
    for (int i = 0; i < kGlyphCount; ++i) {
      const auto g = TavroGlyph(i);
      // The round trip also fails if two glyphs share a name, since the lookup can return only one
      // of them.
      QCOMPARE(glyphFromName(glyphName(g)), std::optional<TavroGlyph>(g));
      const QImage img = renderGlyph(g, false);
      int ink = 0;
      for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) ink += qAlpha(img.pixel(x, y)) > 0;
      QVERIFY2(ink > 20, qPrintable(glyphName(g)));
    }
    // A wide box draws at the scale of its height, anchored top-left.
    const QImage wide = renderGlyph(TavroGlyph::stop, false, QSize(96, 48));
    // In a 96 by 48 box the glyph fills the left 48 by 48 square: its middle (24,24) is inked,
    // while (72,24), the middle of the right half, stays empty.
    QVERIFY(qAlpha(wide.pixel(24, 24)) > 0);
    QCOMPARE(qAlpha(wide.pixel(72, 24)), 0);
  }

  void providerStyles() {
    QCOMPARE(providerStyle(QStringLiteral("apple"), false).background, QColor(Qt::black));
    // Border and logo are optional, so a style may leave either out.
    QVERIFY(!providerStyle(QStringLiteral("apple"), true).border);
    QVERIFY(!providerStyle(QStringLiteral("google"), true).logo);
    QCOMPARE(providerStyle(QStringLiteral("github"), true).logo, std::optional<QColor>(QColor(Qt::white)));
    QCOMPARE(providerStyle(QStringLiteral("google"), false).border->rgba(), 0xFF747775u);
  }

  void fontsAreRegistered() {
    // Registration comes first because the family list read next holds only fonts known by then.
    QVERIFY(registerTavroFonts() >= 4);
    const QStringList families = QFontDatabase::families();
    for (const char* f : {"Geist", "GeistMono", "SourceSerif4", "AtkinsonHyperlegible"})
      QVERIFY2(families.contains(QString::fromLatin1(f)), f);
  }
};

// The font database needs a GUI application object, which this macro creates before the slots run.
QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
