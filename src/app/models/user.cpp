/*
 * Reads the signed-in account from JSON and writes it back in the form that is cached. Both the
 * service's answer and the cache go through the same fromJson functions, so toJson has to write
 * what they read back to an equal value. Most of the care goes into missing keys: each has its own
 * default, some defaults depend on the plan, and Capabilities remembers which keys were present so
 * that writing does not invent any.
 */
#include "models/user.h"

namespace tavro {

Plan Plan::fromJson(const Json& value) {
  const Json& map = value;
  // The default key "free" makes an account without a readable plan neither guest nor paid.
  return Plan({.key = asString(field(map, "key"), QStringLiteral("free")), .name = asString(field(map, "name"))});
}

// The free function is called with its namespace because the member toJson hides it inside this
// class; the same goes for User::toJson.
Json Plan::toJson() const { return Json{{"key", tavro::toJson(d_.key)}, {"name", tavro::toJson(d_.name)}}; }

bool Plan::isGuest() const { return d_.key == QLatin1String("guest"); }

bool Plan::isOrganization() const { return d_.key == QLatin1String("team") || d_.key == QLatin1String("enterprise"); }

// A closed list of keys: a plan key that is not named here or in isOrganization counts as unpaid.
bool Plan::isPaid() const {
  return d_.key == QLatin1String("pro") || d_.key == QLatin1String("max") || d_.key == QLatin1String("max20") ||
         isOrganization();
}

std::optional<Appearance> Appearance::fromJson(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  // An unknown key falls back for its own field alone, so an unknown theme does not lose a valid
  // reply font.
  return Appearance({.theme = fromKey<ThemeChoice>(field(value, "theme")).value_or(ThemeChoice::auto_),
                     .replyFont = fromKey<ReplyFont>(field(value, "reply_font")).value_or(ReplyFont::serif)});
}

Json Appearance::toJson() const { return Json{{"theme", keyJson(d_.theme)}, {"reply_font", keyJson(d_.replyFont)}}; }

Capabilities Capabilities::fromJson(const Json& value) {
  // Gives the default switches with no present keys, so supports() is false for every key.
  if (!value.is_object()) return Capabilities();
  Data d;
  d.creations = flagOrNull(field(value, "creations")).value_or(true);
  d.deepThinking = flagOrNull(field(value, "deep_thinking")).value_or(false);
  d.responseStyle = fromKey<ResponseStyle>(field(value, "response_style")).value_or(ResponseStyle::normal);
  d.webSearch = flagOrNull(field(value, "web_search")).value_or(true);
  d.memory = flagOrNull(field(value, "memory")).value_or(true);
  // Records every key whatever its value, because supports() asks whether the service named a
  // switch, not whether it is on.
  for (auto it = value.begin(); it != value.end(); ++it) d.presentKeys.insert(fromStd(it.key()));
  return Capabilities(std::move(d));
}

Json Capabilities::toJson() const {
  Json out = {
      {"creations", d_.creations}, {"deep_thinking", d_.deepThinking}, {"response_style", keyJson(d_.responseStyle)}};
  // Writing an unreported switch would put its key into presentKeys on the next read, and
  // supports() would turn true merely by passing through the cache.
  if (supports(QStringLiteral("web_search"))) out["web_search"] = d_.webSearch;
  if (supports(QStringLiteral("memory"))) out["memory"] = d_.memory;
  return out;
}

Capabilities Capabilities::copyWith(const Changes& c) const {
  // The copy carries presentKeys along, so changing webSearch on an account that never reported it
  // does not make it supported, and toJson still leaves it out.
  Data d = d_;
  d.creations = c.creations.value_or(d.creations);
  d.deepThinking = c.deepThinking.value_or(d.deepThinking);
  d.memory = c.memory.value_or(d.memory);
  d.responseStyle = c.responseStyle.value_or(d.responseStyle);
  d.webSearch = c.webSearch.value_or(d.webSearch);
  return Capabilities(std::move(d));
}

bool Capabilities::operator==(const Capabilities& o) const {
  // presentKeys is not compared as a whole: toJson writes at most five keys, so a set that held
  // others would make an account differ from its own cached copy.
  const QString web = QStringLiteral("web_search");
  const QString memoryKey = QStringLiteral("memory");
  return d_.creations == o.d_.creations && d_.deepThinking == o.d_.deepThinking &&
         d_.responseStyle == o.d_.responseStyle && d_.webSearch == o.d_.webSearch && d_.memory == o.d_.memory &&
         supports(web) == o.supports(web) && supports(memoryKey) == o.supports(memoryKey);
}

User User::fromJson(const Json& value) {
  const Json& map = value;
  Data d;
  // The plan first: both the guest flag and the reminder default depend on it.
  d.plan = Plan::fromJson(field(map, "plan"));
  // Kept at hand because it is read twice below, once leniently for isGuest and once strictly for
  // the reminder default.
  const Json& guest = field(map, "is_guest");
  d.id = asString(field(map, "id"));
  d.name = asString(field(map, "name"));
  d.email = asString(field(map, "email"));
  // An explicit flag wins over the plan: is_guest false with the plan "guest" gives false, and the
  // plan decides only when the flag gives no answer.
  d.isGuest = flagOrNull(guest).value_or(d.plan.isGuest());
  d.locale = asStringOrNull(field(map, "locale"));
  d.displayName = asStringOrNull(field(map, "display_name"));
  d.occupation = asStringOrNull(field(map, "occupation"));
  d.preferences = asStringOrNull(field(map, "preferences"));
  d.appearance = Appearance::fromJson(field(map, "appearance"));
  d.createdAt = asDate(field(map, "created_at"));
  d.needsOnboarding = flagOrNull(field(map, "needs_onboarding")).value_or(false);
  d.hasPassword = flagOrNull(field(map, "has_password")).value_or(true);
  d.marketingOptIn = flagOrNull(field(map, "marketing_opt_in")).value_or(false);
  // Only the JSON true (or the guest plan) turns the reminder default off.
  const bool strictGuest = strictFlag(guest) || d.plan.isGuest();
  // Example: plan "free" with is_guest true and no reminder_emails gives strictGuest true, so
  // reminders are off; without is_guest they are on. A readable reminder_emails overrides both.
  d.reminderEmails = flagOrNull(field(map, "reminder_emails")).value_or(!strictGuest);
  d.timezone = asStringOrNull(field(map, "timezone"));
  d.capabilities = Capabilities::fromJson(field(map, "capabilities"));
  return User(std::move(d));
}

Json User::toJson() const {
  Json out = Json::object();
  out["id"] = tavro::toJson(d_.id);
  out["name"] = tavro::toJson(d_.name);
  // Null is written only for a guest whose e-mail is empty; a guest who has one keeps it.
  out["email"] = d_.isGuest && d_.email.isEmpty() ? Json(nullptr) : tavro::toJson(d_.email);
  out["is_guest"] = d_.isGuest;
  out["locale"] = tavro::toJson(d_.locale);
  out["plan"] = d_.plan.toJson();
  out["display_name"] = tavro::toJson(d_.displayName);
  out["occupation"] = tavro::toJson(d_.occupation);
  out["preferences"] = tavro::toJson(d_.preferences);
  // Left out when unset, so that reading the cache gives nothing again instead of a default
  // Appearance.
  if (d_.appearance) out["appearance"] = d_.appearance->toJson();
  if (d_.createdAt) out["created_at"] = tavro::toJson(toIsoUtc(*d_.createdAt));
  out["needs_onboarding"] = d_.needsOnboarding;
  out["has_password"] = d_.hasPassword;
  out["marketing_opt_in"] = d_.marketingOptIn;
  // Written in every case, so a cached account keeps the value it had and the default is not
  // worked out again.
  out["reminder_emails"] = d_.reminderEmails;
  out["timezone"] = tavro::toJson(d_.timezone);
  out["capabilities"] = d_.capabilities.toJson();
  return out;
}

QString User::initial() const {
  QString source = d_.name.trimmed();
  if (source.isEmpty()) source = d_.email.trimmed();
  if (source.isEmpty()) return QStringLiteral("?");
  // Characters beyond the 16-bit range take two QChars, and cutting between them would leave half
  // a character. The size test guards source[1], and a lone surrogate is taken as one unit.
  const qsizetype width = source.size() > 1 && source[0].isHighSurrogate() && source[1].isLowSurrogate() ? 2 : 1;
  // Upper-casing can lengthen the text: "ß" becomes "SS", so the result may hold more than one
  // character.
  return source.left(width).toUpper();
}

}  // namespace tavro
