/*
 * Picks which variant of a message to render and assembles its text. Plural choice takes two
 * steps: pluralCategory applies the language's rule to the count's magnitude, and pluralForm
 * narrows the outcome to the forms the message has. Builder appends pieces to one string, which
 * take() moves out at the end.
 */
#include "l10n/message_runtime.h"

namespace tavro::l10n {

Plural pluralCategory(Language language, qint64 n) {
  // Integer operands only: i = |n|, no visible fraction digits.
  const quint64 i = n < 0 ? quint64(0) - quint64(n) : quint64(n);
  switch (language) {
    case Language::Ar: {
      if (i == 0) return Plural::Zero;
      if (i == 1) return Plural::One;
      if (i == 2) return Plural::Two;
      // The last two digits decide from here: 103 leaves 3 and gives Few, 111 leaves 11 and gives
      // Many, while 100 and 102 leave 0 and 2 and fall to Other.
      const quint64 mod100 = i % 100;
      if (mod100 >= 3 && mod100 <= 10) return Plural::Few;
      if (mod100 >= 11) return Plural::Many;
      return Plural::Other;
    }
    case Language::De:
    case Language::En:
      return i == 1 ? Plural::One : Plural::Other;
    case Language::Es:
      if (i == 1) return Plural::One;
      // Zero is a multiple of 1000000 too, so it is excluded to stay Other; 2000000 gives Many.
      return i != 0 && i % 1000000 == 0 ? Plural::Many : Plural::Other;
    case Language::Fr:
    case Language::Pt:
      if (i == 0 || i == 1) return Plural::One;
      return i % 1000000 == 0 ? Plural::Many : Plural::Other;
  }
  return Plural::Other;
}

Plural pluralForm(Language language, qint64 n, unsigned forms) {
  const auto has = [forms](Plural form) { return (forms & pluralBit(form)) != 0; };
  if (n == 0 && has(Plural::Zero)) return Plural::Zero;
  if (n == 1) return Plural::One;
  if (n == 2 && has(Plural::Two)) return Plural::Two;
  switch (const Plural category = pluralCategory(language, n)) {
    // Counts besides 1 get here as well: French 0 does when the message has no zero form.
    case Plural::One:
      return Plural::One;
    case Plural::Two:
      if (has(Plural::Two)) return Plural::Two;
      return has(Plural::Few) ? Plural::Few : Plural::Other;
    case Plural::Zero:
    case Plural::Few:
    case Plural::Many:
      return has(category) ? category : Plural::Other;
    case Plural::Other:
      break;
  }
  return Plural::Other;
}

int selectCase(QStringView keyword, std::initializer_list<QStringView> cases) {
  int index = 0;
  for (const QStringView name : cases) {
    if (name == keyword) return index;
    ++index;
  }
  // Tried once no full name has matched: "Status.active" is looked up again as "active", so a case
  // spelled with the dot wins.
  const qsizetype dot = keyword.lastIndexOf(u'.');
  if (dot < 0) return -1;
  const QStringView member = keyword.mid(dot + 1);
  index = 0;
  for (const QStringView name : cases) {
    if (name == member) return index;
    ++index;
  }
  return -1;
}

// The literal must outlive the returned string and its copies, which share its memory until
// modified; size counts UTF-16 units.
QString text(const char16_t* literal, qsizetype size) {
  return QString::fromRawData(reinterpret_cast<const QChar*>(literal), size);
}

Builder::Builder() = default;
Builder::~Builder() = default;

void Builder::text(const char16_t* literal, qsizetype size) { result_.append(QStringView(literal, size)); }

void Builder::string(const QString& value) { result_.append(value); }

void Builder::integer(qint64 value) { result_.append(integerText(value)); }

void Builder::value(const QVariant& value) { result_.append(valueText(value)); }

QString Builder::take() { return std::move(result_); }

QString integerText(qint64 n) { return QString::number(n); }

QString valueText(const QVariant& value) { return value.toString(); }

}  // namespace tavro::l10n
