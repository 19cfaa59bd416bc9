#include "l10n/language_sample.h"

#include <QList>
#include <QMetaProperty>
#include <QSet>
#include <algorithm>

#include "l10n/app_localizations.h"

namespace tavro {

namespace {

// An Arabic lam followed by an alef is drawn as one glyph of its own, one
// per alef: 1 to 4 for the alef that follows at `at`, 0 for none.
quint32 alefAfterLam(const QString& text, qsizetype at) {
  if (text.at(at).unicode() != 0x0644 || at + 1 >= text.size()) return 0;
  switch (text.at(at + 1).unicode()) {
    case 0x0622: return 1;
    case 0x0623: return 2;
    case 0x0625: return 3;
    case 0x0627: return 4;
    default: return 0;
  }
}

// A character alone (bit 2 clear) or with whether letters stand before and
// after it, which is what picks an Arabic letter's form (and, for a lam, the
// alef it joins into one glyph).
quint32 charKey(const QString& text, qsizetype at) { return quint32(text.at(at).unicode()) << 3; }
quint32 formKey(const QString& text, qsizetype at) {
  const bool before = at > 0 && text.at(at - 1).isLetter();
  const bool after = at + 1 < text.size() && text.at(at + 1).isLetter();
  return charKey(text, at) | 4u | (before ? 2u : 0u) | (after ? 1u : 0u) | (alefAfterLam(text, at) << 19);
}

}  // namespace

QString languageSample(const QString& language, qsizetype maxChars) {
  const std::unique_ptr<AppLocalizations> catalog = AppLocalizations::create(language);
  if (!catalog) return {};
  const QMetaObject* meta = catalog->metaObject();
  QList<QString> texts;
  for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
    const QMetaProperty property = meta->property(i);
    if (property.typeId() == QMetaType::QString) texts.append(property.read(catalog.get()).toString());
  }
  // Short texts first, so that the bound leaves room for every character;
  // first a pass for characters, then one for their forms.
  std::stable_sort(texts.begin(), texts.end(), [](const QString& a, const QString& b) { return a.size() < b.size(); });
  QSet<quint32> seen;
  QString sample;
  for (const bool forms : {false, true}) {
    for (const QString& text : texts) {
      if (sample.size() + text.size() + 1 > maxChars) break;
      bool brings = false;
      for (qsizetype at = 0; at < text.size() && !brings; ++at)
        brings = !text.at(at).isSpace() && !seen.contains(forms ? formKey(text, at) : charKey(text, at));
      if (!brings) continue;
      for (qsizetype at = 0; at < text.size(); ++at) {
        seen.insert(charKey(text, at));
        seen.insert(formKey(text, at));
      }
      if (!sample.isEmpty()) sample += QLatin1Char('\n');
      sample += text;
    }
  }
  return sample;
}

}  // namespace tavro
