#pragma once
// The signed-in account: `User` with its `Plan`, `Appearance` and
// `Capabilities`, and the answer tier. `User::toJson` is also the cache form
// kept under the preference "tavro.user".

#include <QDateTime>
#include <QSet>
#include <QString>
#include <array>
#include <optional>
#include <utility>

#include "models/enum_keys.h"
#include "models/json.h"

namespace tavro {

enum class ThemeChoice { auto_, light, dark };
enum class ReplyFont { serif, sans, system, legible };
enum class ResponseStyle { normal, concise, explanatory, formal };
enum class TavroTier { quick, standard, complex };

template <>
struct EnumKeys<ThemeChoice> {
  static constexpr std::array<std::pair<ThemeChoice, std::string_view>, 3> table{
      {{ThemeChoice::auto_, "auto"}, {ThemeChoice::light, "light"}, {ThemeChoice::dark, "dark"}}};
};
template <>
struct EnumKeys<ReplyFont> {
  static constexpr std::array<std::pair<ReplyFont, std::string_view>, 4> table{{{ReplyFont::serif, "serif"},
                                                                                {ReplyFont::sans, "sans"},
                                                                                {ReplyFont::system, "system"},
                                                                                {ReplyFont::legible, "legible"}}};
};
template <>
struct EnumKeys<ResponseStyle> {
  static constexpr std::array<std::pair<ResponseStyle, std::string_view>, 4> table{
      {{ResponseStyle::normal, "normal"},
       {ResponseStyle::concise, "concise"},
       {ResponseStyle::explanatory, "explanatory"},
       {ResponseStyle::formal, "formal"}}};
};
// The standard tier travels as "default".
template <>
struct EnumKeys<TavroTier> {
  static constexpr std::array<std::pair<TavroTier, std::string_view>, 3> table{
      {{TavroTier::quick, "quick"}, {TavroTier::standard, "default"}, {TavroTier::complex, "complex"}}};
};

class Plan {
 public:
  struct Data {
    QString key = QStringLiteral("free");
    QString name;
    bool operator==(const Data&) const = default;
  };
  Plan() = default;
  explicit Plan(Data data) : d_(std::move(data)) {}
  static Plan fromJson(const Json& value);
  Json toJson() const;

  const QString& key() const { return d_.key; }
  const QString& name() const { return d_.name; }
  bool isGuest() const;
  bool isOrganization() const;
  bool isPaid() const;

  bool operator==(const Plan&) const = default;

 private:
  Data d_;
};

class Appearance {
 public:
  struct Data {
    ThemeChoice theme = ThemeChoice::auto_;
    ReplyFont replyFont = ReplyFont::serif;
    bool operator==(const Data&) const = default;
  };
  Appearance() = default;
  explicit Appearance(Data data) : d_(data) {}
  /// Nothing when the value is not an object.
  static std::optional<Appearance> fromJson(const Json& value);
  Json toJson() const;

  ThemeChoice theme() const { return d_.theme; }
  ReplyFont replyFont() const { return d_.replyFont; }

  bool operator==(const Appearance&) const = default;

 private:
  Data d_;
};

class Capabilities {
 public:
  struct Data {
    bool creations = true;
    bool deepThinking = false;
    ResponseStyle responseStyle = ResponseStyle::normal;
    bool webSearch = true;
    bool memory = true;
    /// The keys that the read object held.
    QSet<QString> presentKeys;
  };
  struct Changes {
    std::optional<bool> creations;
    std::optional<bool> deepThinking;
    std::optional<bool> memory;
    std::optional<ResponseStyle> responseStyle;
    std::optional<bool> webSearch;
  };
  Capabilities() = default;
  explicit Capabilities(Data data) : d_(std::move(data)) {}
  static Capabilities fromJson(const Json& value);
  /// "web_search" and "memory" are written only when the service reported them.
  Json toJson() const;
  Capabilities copyWith(const Changes& changes) const;

  bool creations() const { return d_.creations; }
  bool deepThinking() const { return d_.deepThinking; }
  ResponseStyle responseStyle() const { return d_.responseStyle; }
  bool webSearch() const { return d_.webSearch; }
  bool memory() const { return d_.memory; }
  bool supports(const QString& key) const { return d_.presentKeys.contains(key); }

  /// The five switches, and whether the two switches that are cached only when
  /// reported were reported: what survives the cache round trip.
  bool operator==(const Capabilities& other) const;

 private:
  Data d_;
};

class User {
 public:
  struct Data {
    QString id;
    QString name;
    QString email;
    Plan plan;
    bool isGuest = false;
    std::optional<QString> locale;
    std::optional<QString> displayName;
    std::optional<QString> occupation;
    std::optional<QString> preferences;
    std::optional<Appearance> appearance;
    std::optional<QDateTime> createdAt;
    bool needsOnboarding = false;
    bool hasPassword = true;
    bool marketingOptIn = false;
    bool reminderEmails = true;
    std::optional<QString> timezone;
    Capabilities capabilities;
    bool operator==(const Data&) const = default;
  };
  User() = default;
  explicit User(Data data) : d_(std::move(data)) {}
  static User fromJson(const Json& value);
  /// The cache form; `fromJson` of it gives an equal user.
  Json toJson() const;

  const QString& id() const { return d_.id; }
  const QString& name() const { return d_.name; }
  const QString& email() const { return d_.email; }
  const Plan& plan() const { return d_.plan; }
  bool isGuest() const { return d_.isGuest; }
  const std::optional<QString>& locale() const { return d_.locale; }
  const std::optional<QString>& displayName() const { return d_.displayName; }
  const std::optional<QString>& occupation() const { return d_.occupation; }
  /// Free text that the person wrote for the assistant.
  const std::optional<QString>& preferences() const { return d_.preferences; }
  const std::optional<Appearance>& appearance() const { return d_.appearance; }
  const std::optional<QDateTime>& createdAt() const { return d_.createdAt; }
  bool needsOnboarding() const { return d_.needsOnboarding; }
  bool hasPassword() const { return d_.hasPassword; }
  bool marketingOptIn() const { return d_.marketingOptIn; }
  bool reminderEmails() const { return d_.reminderEmails; }
  const std::optional<QString>& timezone() const { return d_.timezone; }
  const Capabilities& capabilities() const { return d_.capabilities; }

  /// First character (a whole code point) of the trimmed name, else of the
  /// trimmed e-mail, in upper case; "?" when both are blank.
  QString initial() const;

  bool operator==(const User&) const = default;

 private:
  Data d_;
};

}  // namespace tavro
