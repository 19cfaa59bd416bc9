/*
 * Compares, for each family, weight and slant, the font file in the resources with the font Qt
 * picks for the same `TextStyle`. Both are identified by their own name and OS/2 tables, not by
 * what Qt reports about them. The fonts have to be registered before the first row runs, or the
 * lookup could not find them.
 */
#include <QRawFont>
#include <QTest>
#include <QtEndian>

#include "theme/fonts.h"
#include "theme/tavro_text.h"

using namespace tavro;

namespace {

// PostScript name (name ID 6, Windows Unicode record) of a face.
QString postScriptName(const QRawFont& face) {
  const QByteArray t = face.fontTable("name");
  // The header takes 6 bytes, with the record count at byte 2 and the start of the string storage
  // at byte 4.
  if (t.size() < 6) return {};
  const auto u16 = [&](qsizetype at) { return qFromBigEndian<quint16>(t.constData() + at); };
  const qsizetype count = u16(2), strings = u16(4);
  // Records of 12 bytes follow the header: record 2 starts at 30 and is read only if the table
  // reaches byte 42.
  for (qsizetype i = 0; i < count && 6 + i * 12 + 12 <= t.size(); ++i) {
    const qsizetype rec = 6 + i * 12;
    if (u16(rec) != 3 || u16(rec + 6) != 6) continue;
    // The record's offset counts from the string storage: storage at 100 and offset 20 put the
    // text at byte 120.
    const qsizetype length = u16(rec + 8), offset = strings + u16(rec + 10);
    if (offset + length > t.size()) return {};
    QString name;
    // Names are big-endian UTF-16, two bytes a unit, so the 13 characters of "Geist-Regular" take
    // 26 bytes.
    for (qsizetype at = offset; at + 1 < offset + length; at += 2) name += QChar(u16(at));
    return name;
  }
  return {};
}

// Reads the weight from byte 4 of the OS/2 table; a missing or short table gives -1, which matches
// no row.
int weightClass(const QRawFont& face) {
  const QByteArray t = face.fontTable("OS/2");
  return t.size() >= 6 ? qFromBigEndian<quint16>(t.constData() + 4) : -1;
}

}  // namespace

// Each bundled face must be the one that renders when the theme asks for its
// family and weight; faces whose names do not tell their style apart are merged
// into one by the font database, and every weight then shows the same face.
class TestBundledFonts : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(registerTavroFonts() > 0); }

  void faceForWeight_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QString>("face");
    // The face name serves three times: as row name, as file name in the resources and as the
    // expected PostScript name.
    const auto row = [](const char* family, int weight, bool italic, const char* face) {
      QTest::newRow(face) << QString::fromLatin1(family) << weight << italic << QString::fromLatin1(face);
    };
    row("Geist", 400, false, "Geist-Regular");
    row("Geist", 500, false, "Geist-Medium");
    row("Geist", 600, false, "Geist-SemiBold");
    row("GeistMono", 400, false, "GeistMono-Regular");
    row("GeistMono", 600, false, "GeistMono-SemiBold");
    row("SourceSerif4", 400, false, "SourceSerif4-Regular");
    row("SourceSerif4", 400, true, "SourceSerif4-Italic");
    row("SourceSerif4", 500, false, "SourceSerif4-Medium");
    row("SourceSerif4", 500, true, "SourceSerif4-MediumItalic");
    row("SourceSerif4", 600, false, "SourceSerif4-SemiBold");
    row("AtkinsonHyperlegible", 400, false, "AtkinsonHyperlegible-Regular");
    row("AtkinsonHyperlegible", 400, true, "AtkinsonHyperlegible-Italic");
    row("AtkinsonHyperlegible", 700, false, "AtkinsonHyperlegible-Bold");
  }
  void faceForWeight() {
    QFETCH(QString, family);
    QFETCH(int, weight);
    QFETCH(bool, italic);
    QFETCH(QString, face);
    const QRawFont bundled(QStringLiteral(":/qt/qml/Tavro/Core/assets/fonts/%1.ttf").arg(face), 16);
    QVERIFY2(bundled.isValid(), qPrintable(face));
    // The file is checked on its own first, so a failure here points at the asset and one further
    // down at the font lookup.
    QCOMPARE(postScriptName(bundled), face);
    QCOMPARE(weightClass(bundled), weight);

    TextStyle style;
    style.family = family;
    style.size = 16;
    style.weight = weight;
    style.italic = italic;
    // Resolves the style through the font database, giving the face that would really be drawn.
    const QRawFont shown = QRawFont::fromFont(style.font());
    QCOMPARE(postScriptName(shown), face);
    QCOMPARE(weightClass(shown), weight);
  }
};

QTEST_MAIN(TestBundledFonts)
#include "tst_bundled_fonts.moc"
