/*
 * Checks the small rules behind attachments: how sizes read, which links count as videos, how a
 * link is put into a draft, and what is said about limits and refusals. The functions under test
 * take their input as arguments, so no service, window or file is set up. Most tests are tables,
 * where a _data slot lists the inputs and expected results and the slot of the same name runs once
 * per row. The English texts created in initTestCase are shared by the tests that compare wording.
 */
#include <QTest>

#include "l10n/l10n.h"
#include "models/ai_features.h"
#include "attachments/attachment_file_controller.h"
#include "attachments/attachment_pickers.h"
#include "attachments/file_size.h"
#include "attachments/video_links.h"

using namespace tavro;

class TestAttachmentTexts : public QObject {
  Q_OBJECT
  std::unique_ptr<L10n> l10n_;
  const AppLocalizations& l10n() const { return *l10n_->l10n(); }

 private slots:
  void initTestCase() { l10n_ = std::make_unique<L10n>(QStringLiteral("en")); }

  // Below one MiB the size is in whole KB, rounded down but at least 1: 1048575 / 1024 is 1023.99,
  // shown as 1,023 KB. One MiB keeps a decimal, fifteen do not.
  void fileSizes_data() {
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("one byte") << qint64(1) << "1 KB";
    QTest::newRow("nothing") << qint64(0) << "1 KB";
    QTest::newRow("just under a MiB") << qint64(1048575) << "1,023 KB";
    QTest::newRow("one MiB") << qint64(1048576) << "1.0 MB";
    QTest::newRow("fifteen MiB") << qint64(15 * 1048576) << "15 MB";
  }
  void fileSizes() {
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(formatFileSize(l10n(), bytes), text);
  }

  void videoLinks_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("id");  // empty: refused
    // Eleven characters, the length an id must have; the rows with ten and twelve are refused.
    const QString v = QStringLiteral("dQw4w9WgXcQ");
    QTest::newRow("short link") << "https://youtu.be/" + v << v;
    QTest::newRow("short link with a query") << "https://youtu.be/" + v + "?t=42" << v;
    QTest::newRow("watch with another parameter") << "https://www.youtube.com/watch?v=" + v + "&list=x" << v;
    QTest::newRow("watch without v") << "https://www.youtube.com/watch?list=x" << "";
    // The path is compared with its case, whereas the host below is accepted in capitals.
    QTest::newRow("capital W") << "https://www.youtube.com/Watch?v=" + v << "";
    QTest::newRow("ten characters") << "https://youtu.be/" + v.left(10) << "";
    QTest::newRow("twelve characters") << "https://youtu.be/" + v + "x" << "";
    QTest::newRow("port 8080") << "https://youtube.com:8080/watch?v=" + v << "";
    QTest::newRow("user information") << "https://me@youtube.com/watch?v=" + v << "";
    QTest::newRow("host in capitals") << "https://M.YOUTUBE.COM/shorts/" + v << v;
    QTest::newRow("no scheme") << "youtube.com/embed/" + v << v;
    QTest::newRow("ftp") << "ftp://youtube.com/watch?v=" + v << "";
    // The known host is merely the start of this one, so a comparison by prefix would let it
    // through.
    QTest::newRow("other host") << "https://youtube.com.example/watch?v=" + v << "";
    // Scheme and host take 17 characters, the id 11 and the question mark 1, so 29; 2020 more make
    // 2049. The id itself is valid, so the length is what gets the link refused.
    QTest::newRow("2049 characters") << "https://youtu.be/" + v + "?" + QString(2049 - 29, 'a') << "";
  }
  void videoLinks() {
    QFETCH(QString, link);
    QFETCH(QString, id);
    QCOMPARE(youtubeVideoId(link).value_or(QString()), id);
  }

  // A space is put before the link unless the text is empty or already ends in a space or line
  // break. One follows the link in each case, so typing can go on.
  void insertingALink_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("empty") << "" << "L ";
    QTest::newRow("after a letter") << "Voir" << "Voir L ";
    QTest::newRow("after a line break") << "Voir\n" << "Voir\nL ";
    QTest::newRow("after a space") << "Voir " << "Voir L ";
  }
  void insertingALink() {
    QFETCH(QString, before);
    QFETCH(QString, after);
    QCOMPARE(insertLink(before, QStringLiteral("L")), after);
  }

  void youtubeLimitLine() {
    // The limit arrives as text here and still counts as 30. A negative limit, or no features at
    // all, gives no line.
    const AiFeatures asText = AiFeatures::fromJson({{"options", {{"video_input", {{"max_minutes", "30"}}}}}});
    QVERIFY(youtubeLimitsDetail(l10n(), &asText).value_or(QString()).contains(QLatin1String("30")));
    const AiFeatures negative = AiFeatures::fromJson({{"options", {{"video_input", {{"max_minutes", -5}}}}}});
    QVERIFY(!youtubeLimitsDetail(l10n(), &negative));
    QVERIFY(!youtubeLimitsDetail(l10n(), nullptr));
  }

  void sevenRefusalsShowThree() {
    QList<AttachmentRejection> rejections;
    for (int i = 0; i < 7; ++i)
      rejections.append({.name = QStringLiteral("f%1.exe").arg(i), .problem = AttachmentProblem::unsupported});
    // Seven files are refused, f0 to f6; the first three are named in their order, one per line,
    // and the others add no line.
    const QStringList lines = rejectionsText(l10n(), rejections).split('\n');
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines.first().contains(QLatin1String("f0.exe")));
    QVERIFY(lines.last().contains(QLatin1String("f2.exe")));
  }

  // The decision rests on the path's extension: the test creates none of these files. A name
  // without an extension is refused, like the scripts and programs.
  void onlySavedDocumentsOpen_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("openable");
    QTest::newRow("pdf") << "/home/a/Downloads/report.pdf" << true;
    QTest::newRow("workbook") << "/home/a/Downloads/sales (2).xlsx" << true;
    QTest::newRow("text") << "/home/a/Downloads/notes.txt" << true;
    QTest::newRow("script") << "/home/a/Downloads/run.sh" << false;
    QTest::newRow("program") << "/home/a/Downloads/setup.exe" << false;
    QTest::newRow("desktop entry") << "/home/a/Downloads/app.desktop" << false;
    QTest::newRow("no extension") << "/home/a/Downloads/report" << false;
  }
  void onlySavedDocumentsOpen() {
    QFETCH(QString, path);
    QFETCH(bool, openable);
    QCOMPARE(openableSavedDocument(path), openable);
  }
};

QTEST_GUILESS_MAIN(TestAttachmentTexts)
#include "tst_attachment_texts.moc"
