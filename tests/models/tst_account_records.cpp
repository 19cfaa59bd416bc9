/*
 * Reads account, plan, device and sign-in records from JSON with missing, mistyped or unusual
 * fields, and checks the defaults and the written form that result. JSON texts go through the
 * shared parse() helper, then a record's fromJson() or tryParse(), and the getters are compared
 * with the expected values. For the user, the path also runs back through toJson(), because the
 * cached form must restore an equal record. Each test builds its own records, so none depends on
 * another having run.
 */
#include <QTest>

#include "models/connected_devices.h"
#include "models/sign_in.h"
#include "models/user.h"
#include "support/json_parse.h"

using tavro::Json;
using tavro::User;

namespace {

// Lists the keys in iteration order, so comparing the result checks the order of a written record
// as well as its contents. The argument must be an object, as the iterators of a JSON array have
// no keys; a range-based loop would yield the values alone.
QStringList keysOf(const Json& object) {
  QStringList keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys << QString::fromStdString(it.key());
  return keys;
}

}  // namespace

// Qt Test runs a slot once per row of the slot with the same name plus _data. The names and types
// given to QFETCH must match the columns added there.
class TestAccountRecords : public QObject {
  Q_OBJECT

 private slots:
  void userFlags_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("guest");
    QTest::addColumn<bool>("reminders");
    QTest::addColumn<bool>("password");
    QTest::addColumn<bool>("onboarding");
    // The defaults: not a guest, reminders on, password set, no onboarding. The next row shows
    // that JSON which is not an object gives the same ones instead of failing.
    QTest::newRow("empty object") << "{}" << false << true << true << false;
    QTest::newRow("not an object") << "[1]" << false << true << true << false;
    // The text "1" makes the user a guest but leaves reminders on, whereas a real true in the next
    // row also turns their default off. The two getters do not read the flag alike.
    QTest::newRow("is_guest text 1") << R"({"is_guest": "1"})" << true << true << true << false;
    QTest::newRow("is_guest true") << R"({"is_guest": true})" << true << false << true << false;
    QTest::newRow("guest plan, no flag") << R"({"plan": {"key": "guest"}})" << true << false << true << false;
    // An explicit false wins over the guest plan for isGuest(), yet the plan still turns the
    // reminder default off. In the next row null counts as no flag, so the plan decides both.
    QTest::newRow("guest plan, flag false")
        << R"({"plan": {"key": "guest"}, "is_guest": false})" << false << false << true << false;
    QTest::newRow("guest plan, flag null")
        << R"({"plan": {"key": "guest"}, "is_guest": null})" << true << false << true << false;
    // Texts and numbers are accepted as flags: "0" is false, "true" and 1 are true. The explicit
    // reminder_emails also overrides the guest's default of no reminders.
    QTest::newRow("flags given as texts")
        << R"({"has_password": "0", "needs_onboarding": "true", "reminder_emails": 1, "is_guest": true})" << true
        << true << false << true;
  }
  void userFlags() {
    QFETCH(QString, json);
    QFETCH(bool, guest);
    QFETCH(bool, reminders);
    QFETCH(bool, password);
    QFETCH(bool, onboarding);
    const User user = User::fromJson(parse(json));
    QCOMPARE(user.isGuest(), guest);
    QCOMPARE(user.reminderEmails(), reminders);
    QCOMPARE(user.hasPassword(), password);
    QCOMPARE(user.needsOnboarding(), onboarding);
  }

  void initial_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("initial");
    QTest::newRow("accented name trimmed") << " élise "
                                           << "x@y.z"
                                           << "É";
    // The fallback is trimmed too, otherwise the initial would be the space before bob.
    QTest::newRow("blank name takes the e-mail") << "   "
                                                 << " bob@y.z"
                                                 << "B";
    QTest::newRow("both blank") << " "
                                << ""
                                << "?";
    // This emoji takes two UTF-16 units in a QString, so taking the first QChar would leave half a
    // character.
    QTest::newRow("emoji is one character") << "😀 smile"
                                            << ""
                                            << "😀";
  }
  void initial() {
    QFETCH(QString, name);
    QFETCH(QString, email);
    QFETCH(QString, initial);
    QCOMPARE(User({.name = name, .email = email}).initial(), initial);
  }

  void cacheRoundTrip_data() {
    QTest::addColumn<QString>("json");
    // Most fields differ from their defaults, so one forgotten by toJson() would come back
    // changed. Flags are given loosely, as 0, "1" or "0", and must still settle on values that
    // survive the trip.
    QTest::newRow("full account") << R"({"id": "u1", "name": "Ana", "email": "ana@x.io", "is_guest": 0,
        "locale": "pt", "plan": {"key": "max20", "name": "Max"}, "display_name": "Ana B",
        "occupation": "dev", "preferences": "brief", "appearance": {"theme": "dark", "reply_font": "legible"},
        "created_at": "2024-03-05T10:20:30+02:00", "needs_onboarding": true, "has_password": false,
        "marketing_opt_in": "1", "timezone": "Europe/Lisbon",
        "capabilities": {"creations": false, "web_search": "0", "response_style": "formal", "extra": 1}})";
    QTest::newRow("guest without e-mail") << R"({"id": "g", "plan": {"key": "guest"}, "email": ""})";
    // This time has no offset, unlike the one above, so reading it and writing it back must not
    // shift the instant.
    QTest::newRow("local creation time") << R"({"id": "u", "created_at": "2024-03-05T10:20:30"})";
    QTest::newRow("defaults") << "null";
  }
  void cacheRoundTrip() {
    QFETCH(QString, json);
    const User user = User::fromJson(parse(json));
    // Going through text, not just the Json value, also covers what serialization does to the
    // cached record.
    const Json cached = Json::parse(user.toJson().dump());
    QCOMPARE(User::fromJson(cached), user);
    // Comparing the JSON as well catches a difference that the equality of User might leave out.
    QVERIFY(User::fromJson(cached).toJson() == user.toJson());
  }

  void cacheForm() {
    const User guest = User::fromJson(parse(R"({"id": "g", "plan": {"key": "guest"}})"));
    const Json cached = guest.toJson();
    // at() throws when the key is absent, so the e-mail must be written, as null, even when the
    // account has none.
    QVERIFY(cached.at("email").is_null());
    // This account has no appearance or creation time, and neither key is written. The order
    // matters because the lists are compared item by item.
    QCOMPARE(keysOf(cached), (QStringList{"id", "name", "email", "is_guest", "locale", "plan", "display_name",
                                          "occupation", "preferences", "needs_onboarding", "has_password",
                                          "marketing_opt_in", "reminder_emails", "timezone", "capabilities"}));
    // Times are cached in UTC with milliseconds: 10:20:30 at +02:00 becomes 08:20:30.000Z.
    const User dated = User::fromJson(parse(R"({"created_at": "2024-03-05T10:20:30+02:00"})"));
    QCOMPARE(QString::fromStdString(dated.toJson().at("created_at").get<std::string>()),
             QStringLiteral("2024-03-05T08:20:30.000Z"));
  }

  void capabilities() {
    const auto caps = tavro::Capabilities::fromJson(parse(R"({"creations": false})"));
    QVERIFY(!caps.creations());
    // Capabilities left out of the JSON have their own defaults: web search and memory on, deep
    // thinking off.
    QVERIFY(caps.webSearch() && caps.memory() && !caps.deepThinking());
    // Web search and memory are not written when the source did not name them, so a default is not
    // mistaken later for a reported value.
    QCOMPARE(keysOf(caps.toJson()), (QStringList{"creations", "deep_thinking", "response_style"}));
    const auto changed = caps.copyWith({.memory = false, .webSearch = false});
    QVERIFY(!changed.memory() && !changed.webSearch() && !changed.creations());
    // supports() follows what the source named, not the current value. Memory was set through
    // copyWith() alone and is unsupported; creations was sent as false and is supported.
    QVERIFY(!changed.supports("memory"));
    QVERIFY(changed.supports("creations"));

    const auto reported = tavro::Capabilities::fromJson(parse(R"({"web_search": false, "memory": null})"));
    // A null memory still counts as reported and is written back, though its value reads as the
    // default, on.
    QCOMPARE(keysOf(reported.toJson()),
             (QStringList{"creations", "deep_thinking", "response_style", "web_search", "memory"}));
    QVERIFY(reported.memory());
    QVERIFY(!tavro::Capabilities::fromJson(Json("x")).supports("creations"));
  }

  void plan_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("paid");
    QTest::addColumn<bool>("organization");
    QTest::newRow("max20") << "max20" << true << false;
    QTest::newRow("team") << "team" << true << true;
    QTest::newRow("enterprise") << "enterprise" << true << true;
    QTest::newRow("free") << "free" << false << false;
    // An unknown key is treated as unpaid, so a plan this build does not know unlocks nothing by
    // accident.
    QTest::newRow("unknown") << "Pro" << false << false;
  }
  void plan() {
    QFETCH(QString, key);
    QFETCH(bool, paid);
    QFETCH(bool, organization);
    const auto plan = tavro::Plan::fromJson(Json{{"key", key.toStdString()}});
    QCOMPARE(plan.isPaid(), paid);
    QCOMPARE(plan.isOrganization(), organization);
    QCOMPARE(User::fromJson(Json::object()).plan().key(), QStringLiteral("free"));
  }

  void enumerations() {
    // Keys are case-sensitive, so "Dark" is unknown and falls back to auto_, as "mono" falls back
    // to serif. An unknown value does not discard the whole appearance; JSON that is not an object
    // does.
    const auto dark = tavro::Appearance::fromJson(parse(R"({"theme": "Dark", "reply_font": "mono"})"));
    QVERIFY(dark);
    QCOMPARE(dark->theme(), tavro::ThemeChoice::auto_);
    QCOMPARE(dark->replyFont(), tavro::ReplyFont::serif);
    QVERIFY(!tavro::Appearance::fromJson(Json("dark")));
    // The key differs from the enumerator's name: "default" maps to standard and back, while
    // "standard" is no key at all.
    QCOMPARE(tavro::fromKey<tavro::TavroTier>(QStringLiteral("default")), tavro::TavroTier::standard);
    QVERIFY(!tavro::fromKey<tavro::TavroTier>(QStringLiteral("standard")));
    QCOMPARE(tavro::keyOf(tavro::TavroTier::standard), QStringLiteral("default"));
    QVERIFY(!tavro::fromKey<tavro::ThemeChoice>(Json(1)));
  }

  void devices() {
    const QString list = R"([
      {"id": "old", "last_used_at": "2024-01-01T00:00:00Z"},
      {"name": "no id"},
      {"id": "never", "created_at": "2024-01-02T00:00:00Z"},
      {"id": "undated"},
      {"id": "here", "current": "1", "kind": "web"},
      {"id": "recent", "last_used_at": "2024-01-03T00:00:00Z", "created_at": "2023-01-01T00:00:00Z"}])";
    auto ids = [](const QList<tavro::ConnectedDevice>& devices) {
      QStringList out;
      for (const auto& d : devices) out << d.id();
      return out;
    };
    const auto bare = tavro::ConnectedDevice::listFromJson(parse(list));
    // The current device comes first, then the latest date: recent on 3 January, never on 2
    // January by its creation date, old on 1 January, and undated last. A last use outranks the
    // creation date, so recent's 2023 does not push it down. The entry without an id is dropped.
    QCOMPARE(ids(bare), (QStringList{"here", "recent", "never", "old", "undated"}));
    QCOMPARE(tavro::ConnectedDevice::listFromJson(Json{{"data", parse(list)}}), bare);
    QVERIFY(bare.first().isWeb());
    QCOMPARE(bare.last().kind(), QStringLiteral("app"));
    // A list may come bare or under "data"; under another key it is not found and the result is
    // empty, not an error.
    QVERIFY(tavro::ConnectedDevice::listFromJson(Json{{"devices", parse(list)}}).isEmpty());
  }

  void signIn() {
    const auto providers =
        tavro::AuthProviders::fromJson(parse(R"({"github": "1", "google": true, "apple": "yes", "turnstile": 3})"));
    // ordered() has its own order, so google precedes github although the JSON names github first.
    // The text "1" enables a provider, but "yes" does not.
    QCOMPARE(providers.ordered(),
             (QList<tavro::AuthProvider>{tavro::AuthProvider::google, tavro::AuthProvider::github}));
    // The number 3 is not an object holding "required", so it asks for nothing; the next line
    // shows the form that does.
    QVERIFY(!providers.turnstileRequired());
    QVERIFY(tavro::AuthProviders::fromJson(parse(R"({"turnstile": {"required": 1}})")).turnstileRequired());
    QCOMPARE(tavro::AuthProviders::fromJson(Json()), tavro::AuthProviders());

    // An empty token is refused even with a valid user, so a sign-in cannot succeed without a
    // usable token.
    QVERIFY(!tavro::AuthResult::tryParse(parse(R"({"token": "", "user": {"id": "u"}})")));
    const auto result = tavro::AuthResult::tryParse(parse(R"({"token": "t0k", "user": {"id": "u"}})"));
    QVERIFY(result);
    QCOMPARE(result->user().id(), QStringLiteral("u"));

    const auto start = tavro::EmailCodeStart::fromJson(parse(R"({"is_new_user": "1", "dev_code": 123456})"));
    // The text "1" is not taken as true here, though a provider flag above accepts it. The numeric
    // dev_code, in contrast, is turned into text.
    QVERIFY(!start.isNewUser());
    QCOMPARE(start.devCode(), std::optional<QString>("123456"));
    QVERIFY(!tavro::EmailCodeStart::fromJson(parse(R"({"dev_code": null})")).devCode());
  }
};

QTEST_GUILESS_MAIN(TestAccountRecords)
#include "tst_account_records.moc"
