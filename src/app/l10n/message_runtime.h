#pragma once
// What the generated catalog code calls to render a message: the plural and
// select choices and the text form of parameters. Nothing here depends on the
// system locale: counts are always written with the digits 0 to 9.

#include <QString>
#include <QStringView>
#include <QVariant>
#include <initializer_list>

namespace tavro::l10n {

/// The catalog's languages, for their plural rules.
enum class Language { Ar, De, En, Es, Fr, Pt };

/// Plural categories, in the order the resource files list them.
enum class Plural : unsigned char { Zero, One, Two, Few, Many, Other };

/// Bit of a plural form in the set of forms a message has.
constexpr unsigned pluralBit(Plural form) { return 1u << static_cast<unsigned>(form); }

/// The CLDR integer category of `n` in `language`.
Plural pluralCategory(Language language, qint64 n);

/// The form to render for count `n`, given the set of forms the message has
/// (`pluralBit`s; one and other are always among them): an explicit zero, one
/// or two form first, then the CLDR category, falling back two to few to other
/// and every other category to other.
Plural pluralForm(Language language, qint64 n, unsigned forms);

/// Index in `cases` of the case for `keyword`: the case named exactly like it,
/// else the one named like its part after the last "."; -1 for the other case.
int selectCase(QStringView keyword, std::initializer_list<QStringView> cases);

/// A fixed text of the generated code: a string literal, not copied.
QString text(const char16_t* literal, qsizetype size);

/// Joins the pieces of a message. Every member is out of line, which keeps
/// the thousands of generated message functions small and quick to compile.
class Builder {
 public:
  Builder();
  ~Builder();
  Builder(const Builder&) = delete;
  Builder& operator=(const Builder&) = delete;

  void text(const char16_t* literal, qsizetype size);
  void string(const QString& value);
  void integer(qint64 value);
  void value(const QVariant& value);
  QString take();

 private:
  QString result_;
};

/// An integer in plain decimal digits, in every language.
QString integerText(qint64 n);

/// The text form of a value of any type.
QString valueText(const QVariant& value);

}  // namespace tavro::l10n
