#pragma once
// The language picker's seven options: first the automatic one (code "",
// named by the system's language in its own name), then fr, en, es, pt, de,
// ar by their own names. The chosen one changes row by row.

#include <QtQml/qqmlregistration.h>

#include "util/record_list_model.h"

namespace tavro {

/// One option of the language picker.
struct LanguageOption {
  QString code;  ///< empty for the automatic option
  QString name;  ///< the language's own name
  bool chosen = false;
};

class LanguageOptionListModel : public RecordListModel<LanguageOption> {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Held by LocaleController")

 public:
  enum Role {
    CodeRole = Qt::UserRole + 1,  ///< "code": the language code, empty for the automatic option
    NameRole,                     ///< "name": the language's own name
    ChosenRole,                   ///< "chosen": the option in effect
    AutomaticRole,                ///< "automatic": the option that follows the system
  };
  Q_ENUM(Role)

  explicit LanguageOptionListModel(QObject* parent = nullptr) : RecordListModel(parent) {}

  QHash<int, QByteArray> roleNames() const override {
    return {{CodeRole, "code"}, {NameRole, "name"}, {ChosenRole, "chosen"}, {AutomaticRole, "automatic"}};
  }

 protected:
  QString keyOf(const LanguageOption& option) const override { return option.code; }
  QVariant roleData(const LanguageOption& option, int role) const override {
    switch (role) {
      case CodeRole: return option.code;
      case NameRole: return option.name;
      case ChosenRole: return option.chosen;
      case AutomaticRole: return option.code.isEmpty();
    }
    return {};
  }
};

}  // namespace tavro
