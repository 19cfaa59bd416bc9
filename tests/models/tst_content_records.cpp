/*
 * Checks the records for conversations, projects, memories, attachments and published sites: the
 * defaults and conversions used when reading JSON, what copyWith() keeps, and how a file's kind
 * and MIME type are worked out. Attachment::fromJson() and AttachmentRules are covered separately,
 * first through whole JSON objects and then through single names and types. The publication and
 * site checks settle when an answer counts as missing and how an address is taken apart. Slots
 * share no state, so each can be run alone.
 */
#include <QTest>

#include "build_config.h"
#include "models/conversation.h"
#include "models/memories.h"
#include "models/project.h"
#include "models/publication.h"
#include "support/json_parse.h"

using tavro::AttachmentKind;
using tavro::AttachmentRules;
using tavro::Json;

// Lets std::optional<QString> be the type of a test column in mimeFor_data(). The macro must stand
// outside any namespace and before the first use of the type.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestContentRecords : public QObject {
  Q_OBJECT

 private slots:
  void conversation() {
    // The same text "true" is used for both flags: starred accepts it, unread does not.
    const auto c = tavro::Conversation::fromJson(parse(R"({"id": "c1", "unread": "true", "starred": "true"})"));
    // A conversation without a title gets this default on reading.
    QCOMPARE(c.title(), QStringLiteral("Nouvelle conversation"));
    QVERIFY(c.starred());
    QVERIFY(!c.unread());
    QCOMPARE(c.copyWith({}), c);
    const auto moved = c.copyWith({.projectId = "p1", .title = "Renamed"});
    QCOMPARE(moved.projectId(), std::optional<QString>("p1"));
    QCOMPARE(moved.title(), QStringLiteral("Renamed"));
    // An empty optional in a change means "keep", so it cannot take a conversation out of its
    // project.
    QCOMPARE(moved.copyWith({.projectId = std::nullopt}).projectId(), std::optional<QString>("p1"));
    QCOMPARE(c.title(), QStringLiteral("Nouvelle conversation"));
  }

  void project() {
    const auto textCount = tavro::Project::fromJson(parse(R"({"id": "p", "files_count": "4"})"));
    // A count sent as text is not read, and with no file list either the total is 0.
    QVERIFY(!textCount.filesCount());
    QCOMPARE(textCount.fileTotal(), qint64(0));
    QVERIFY(textCount.owned() && !textCount.sharedWithOrganization());
    // The empty file list does not override the count, so the total stays 4. The text "0" does
    // turn owned off, which is true when left out.
    const auto counted = tavro::Project::fromJson(parse(R"({"files_count": 4, "files": [], "owned": "0"})"));
    QCOMPARE(counted.fileTotal(), qint64(4));
    QVERIFY(!counted.owned());
    const auto listed = tavro::Project::fromJson(
        parse(R"({"files_count": 9, "files": [{"id": "a", "name": "a.txt"}, {"id": "b"}, {"name": "no id"}]})"));
    // A list with entries wins over the count: a and b remain, the entry without an id is dropped,
    // so the total is 2 and not 9.
    QCOMPARE(listed.fileTotal(), qint64(2));
    const auto edited = listed.copyWith({.files = QList<tavro::Attachment>{listed.files().first()}, .name = "N"});
    // Replacing the files sets the count to the new list's length, here 1. A change that leaves
    // the files alone keeps the 9 that was read.
    QCOMPARE(edited.filesCount(), std::optional<qint64>(1));
    QCOMPARE(edited.name(), QStringLiteral("N"));
    QCOMPARE(listed.copyWith({.description = "d"}).filesCount(), std::optional<qint64>(9));
  }

  void memory() {
    const auto m =
        tavro::Memory::fromJson(parse(R"({"id": "m", "content": "a", "created_at": "2024-01-01T00:00:00Z"})"));
    const auto edited = m.copyWith({.content = "b"});
    QCOMPARE(edited.content(), QStringLiteral("b"));
    // Editing the content must not touch the creation time.
    QCOMPARE(edited.createdAt(), m.createdAt());
  }

  void attachmentReading_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mime");
    // The kind travels as an int, which QTest can store and print without registering the enum.
    QTest::addColumn<int>("kind");
    QTest::newRow("fallback keys") << R"({"id": "a", "filename": "r.pdf", "mime_type": "application/pdf"})"
                                   << "r.pdf"
                                   << "application/pdf" << int(AttachmentKind::pdf);
    // A null name counts as missing, so the next key is tried. With no MIME type given, the kind
    // comes from the .png extension.
    QTest::newRow("null name takes filename") << R"({"id": "a", "name": null, "filename": "f.png"})"
                                              << "f.png"
                                              << "" << int(AttachmentKind::image);
    QTest::newRow("original name") << R"({"id": "a", "original_name": "o.docx"})"
                                   << "o.docx"
                                   << "" << int(AttachmentKind::document);
    // The charset part is ignored when choosing the kind but stays in the stored MIME type.
    QTest::newRow("markdown with charset") << R"({"id": "a", "name": "notes", "mime": "text/markdown; charset=utf-8"})"
                                           << "notes"
                                           << "text/markdown; charset=utf-8" << int(AttachmentKind::text);
    // The name has no extension, and a video MIME type by itself is not enough for the video kind
    // here.
    QTest::newRow("video MIME alone is text") << R"({"id": "a", "name": "clip", "mime": "video/mp4"})"
                                              << "clip"
                                              << "video/mp4" << int(AttachmentKind::text);
    // An explicit kind beats the extension, but only when spelled exactly: "Audio" in the next row
    // is unknown, and .pdf decides again.
    QTest::newRow("kind key wins") << R"({"id": "a", "name": "x.pdf", "kind": "audio"})"
                                   << "x.pdf"
                                   << "" << int(AttachmentKind::audio);
    QTest::newRow("unknown kind key") << R"({"id": "a", "name": "x.pdf", "kind": "Audio"})"
                                      << "x.pdf"
                                      << "" << int(AttachmentKind::pdf);
  }
  void attachmentReading() {
    QFETCH(QString, json);
    QFETCH(QString, name);
    QFETCH(QString, mime);
    QFETCH(int, kind);
    const auto a = tavro::Attachment::fromJson(parse(json));
    QCOMPARE(a.name(), name);
    QCOMPARE(a.mime().value_or(QString()), mime);
    QCOMPARE(int(a.kind()), kind);
  }

  void attachmentWriting() {
    const auto a = tavro::Attachment::fromJson(parse(R"({"id": "a", "name": "v.mp3", "size": "2048"})"));
    QVERIFY(a.isMedia());
    QCOMPARE(a.size(), std::optional<qint64>(2048));
    // Fixes the order of the keys and shows that a missing MIME type is left out, not written as
    // null. The size is written as a number although it was read from text.
    QCOMPARE(QString::fromStdString(a.toJson().dump()),
             QStringLiteral(R"({"id":"a","name":"v.mp3","kind":"audio","size":2048})"));
    // Reading back what was written must give an equal record.
    QCOMPARE(tavro::Attachment::fromJson(a.toJson()), a);
    // A size must be a whole number, so "1.5" gives none.
    QVERIFY(!tavro::Attachment::fromJson(parse(R"({"size": "1.5"})")).size());
    // An empty id drops the entry, while the number 7 is accepted as an id.
    QCOMPARE(tavro::attachmentsFrom(parse(R"([{"id": ""}, {"id": 7}])")).size(), 1);
  }

  void rules() {
    // Only the part after the last dot counts, in lower case: "archive.tar.GZ" gives "gz", not
    // "tar.gz".
    QCOMPARE(AttachmentRules::extensionOf("archive.tar.GZ"), QStringLiteral("gz"));
    QCOMPARE(AttachmentRules::extensionOf("name."), QString());
    QCOMPARE(AttachmentRules::extensionOf("name"), QString());
    // A .webm file can hold sound or video, so the MIME type decides. Without one it is taken as
    // video.
    QCOMPARE(AttachmentRules::kindFor("voice.webm", QStringLiteral("audio/webm")), AttachmentKind::audio);
    QCOMPARE(AttachmentRules::kindFor("voice.webm", std::nullopt), AttachmentKind::video);
    QCOMPARE(AttachmentRules::kindFor("x", QStringLiteral("application/vnd.oasis.opendocument.text")),
             AttachmentKind::document);
    // A zip has no kind at all, unlike an attachment read from JSON, where unclear input can end
    // as text.
    QVERIFY(!AttachmentRules::kindFor("x.zip", QStringLiteral("application/zip")));
    // 10,485,760 bytes is 10 * 1024 * 1024, so both limits are counted in binary megabytes.
    QCOMPARE(AttachmentRules::maxBytesFor(AttachmentKind::image), qint64(10'485'760));
    QCOMPARE(AttachmentRules::maxBytesFor(AttachmentKind::audio), qint64(50 * 1024 * 1024));
    QVERIFY(AttachmentRules::isLegacyOffice("old.DOC", std::nullopt));
    // Case, the space before the semicolon and the parameter after it are ignored. The newer .docx
    // format is not legacy.
    QVERIFY(AttachmentRules::isLegacyOffice("x", QStringLiteral("Application/MSWord ; q=1")));
    QVERIFY(!AttachmentRules::isLegacyOffice("x.docx", std::nullopt));
    QCOMPARE(AttachmentRules::mediaExtensionFor(QStringLiteral("audio/ogg; codecs=opus")),
             std::optional<QString>("ogg"));
    // Sound gets "weba" because the extension "webm" alone would be read back as video, as checked
    // above.
    QCOMPARE(AttachmentRules::mediaExtensionFor(QStringLiteral("audio/webm")), std::optional<QString>("weba"));
    QCOMPARE(AttachmentRules::mediaExtensionFor(QStringLiteral("VIDEO/MPEG")), std::optional<QString>("mpeg"));
    QVERIFY(!AttachmentRules::mediaExtensionFor(QStringLiteral("image/png")));
  }

  // Each row gives a name, a kind and perhaps a MIME type. The extension is asked first, then the
  // given type, and last a default for the kind.
  void mimeFor_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<std::optional<QString>>("mime");
    QTest::addColumn<QString>("expected");
    // The same extension gives two answers, depending on the kind.
    QTest::newRow("webm audio") << "song.webm" << int(AttachmentKind::audio) << std::optional<QString>()
                                << "audio/webm";
    QTest::newRow("webm video") << "clip.webm" << int(AttachmentKind::video) << std::optional<QString>()
                                << "video/webm";
    // The parameter is cut off, but the upper-case letters of the given type stay.
    QTest::newRow("given type of the same kind")
        << "scan" << int(AttachmentKind::image) << std::optional<QString>("image/PNG; x=1") << "image/PNG";
    // A PDF type does not fit an image, so it is ignored and the image default is used.
    QTest::newRow("given type of another kind")
        << "scan" << int(AttachmentKind::image) << std::optional<QString>("application/pdf") << "image/jpeg";
    // The .md extension wins even though the given type fits the given kind.
    QTest::newRow("extension wins") << "a.md" << int(AttachmentKind::pdf) << std::optional<QString>("application/pdf")
                                    << "text/markdown";
    QTest::newRow("document default") << "x" << int(AttachmentKind::document) << std::optional<QString>()
                                      << "application/octet-stream";
    // Beginning with "audio/" is not enough: an unknown subtype is replaced by the default.
    QTest::newRow("audio default") << "x" << int(AttachmentKind::audio) << std::optional<QString>("audio/x-unknown")
                                   << "audio/mpeg";
  }
  void mimeFor() {
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(std::optional<QString>, mime);
    QFETCH(QString, expected);
    QCOMPARE(AttachmentRules::mimeFor(name, AttachmentKind(kind), mime), expected);
  }

  void publication() {
    // A publication needs an address. The next check shows that an array is refused even if its
    // entry is complete.
    QVERIFY(!tavro::Publication::tryParse(parse(R"({"slug": "s"})")));
    QVERIFY(!tavro::Publication::tryParse(parse(R"([{"slug": "s", "url": "x"}])")));
    Json json = parse(R"({"slug": "s", "subdomain": "cafe", "version": "3", "message_id": "m"})");
    json["url"] = " https://cafe.sites.example.org// ";
    const auto named = tavro::Publication::tryParse(json);
    // QVERIFY leaves the slot when it fails, so the empty optional is not dereferenced below.
    QVERIFY(named);
    // The spaces, the scheme and both trailing slashes are removed for display.
    QCOMPARE(named->displayUrl(), QStringLiteral("cafe.sites.example.org"));
    json["url"] = "https://cafe.sites.example.org/";
    const auto clean = tavro::Publication::tryParse(json);
    QVERIFY(clean->hasNamedAddress());
    // The domain is the host without its "cafe." label.
    QCOMPARE(clean->domain(), QStringLiteral("sites.example.org"));
    QCOMPARE(clean->version(), std::optional<qint64>(3));
    json["subdomain"] = "";
    // With no subdomain the domain comes from the build's base address. Comparing with the
    // constant keeps this right for builds set to another server.
    QCOMPARE(tavro::Publication::tryParse(json)->domain(),
             QUrl(QString::fromUtf8(tavro::build::kDefaultBaseUrl)).host());
    json["subdomain"] = "caf";
    // "caf" is only the beginning of "cafe": the subdomain must match the whole first label of the
    // host.
    QVERIFY(!tavro::Publication::tryParse(json)->hasNamedAddress());
  }

  void siteAnswers() {
    // A name made only of spaces counts as missing, and without a name there is no partner.
    QVERIFY(!tavro::HostingPartner::tryParse(parse(R"({"name": " ", "url": "x"})")));
    const auto site = tavro::SiteInfo::fromJson(parse(R"({"hosting_partner": {"name": " Host ", "url": "u"}})"));
    QCOMPARE(site.hostingPartner()->name(), QStringLiteral("Host"));
    QVERIFY(!tavro::SiteInfo::fromJson(parse(R"({"hosting_partner": "x"})")).hostingPartner());

    // The JSON has no name, so the one asked for is used. The number 1 is not a boolean and does
    // not make the name available.
    const auto check = tavro::SiteNameCheck::fromJson(parse(R"({"available": 1, "suggestion": "  "})"), "asked");
    QCOMPARE(check.name(), QStringLiteral("asked"));
    QVERIFY(!check.available());
    QVERIFY(!check.suggestion());
    const auto taken = tavro::SiteNameCheck::fromJson(
        parse(R"({"name": "cafe", "available": false, "reason": "taken", "suggestion": " cafe-2 "})"), "Cafe");
    // The server's spelling "cafe" wins over the "Cafe" that was asked for.
    QCOMPARE(taken.name(), QStringLiteral("cafe"));
    QCOMPARE(taken.reason(), std::optional<QString>("taken"));
    QCOMPARE(taken.suggestion(), std::optional<QString>("cafe-2"));
  }
};

QTEST_GUILESS_MAIN(TestContentRecords)
#include "tst_content_records.moc"
