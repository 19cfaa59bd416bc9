// The shared list model base: every change reaches views as row signals, a
// replaced record names only the roles that differ, and a reload (`assign`)
// never resets the list.

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include "util/record_list_model.h"

namespace {

struct Item {
  QString key;
  QString text;
  int count = 0;
};

class ItemModel : public tavro::RecordListModel<Item> {
  Q_OBJECT
 public:
  enum Role { KeyRole = Qt::UserRole + 1, TextRole, CountRole };
  Q_ENUM(Role)

  QHash<int, QByteArray> roleNames() const override {
    return {{KeyRole, "key"}, {TextRole, "text"}, {CountRole, "count"}};
  }

 protected:
  QString keyOf(const Item& item) const override { return item.key; }
  QVariant roleData(const Item& item, int role) const override {
    switch (role) {
      case KeyRole: return item.key;
      case TextRole: return item.text;
      case CountRole: return item.count;
    }
    return {};
  }
};

QList<Item> items(const QString& keys) {
  QList<Item> out;
  for (const QChar key : keys) out.append({QString(key), QStringLiteral("text ") + key, 0});
  return out;
}

QString keysOf(const ItemModel& model) {
  QString out;
  for (int row = 0; row < model.rowCount(); ++row)
    out += model.data(model.index(row), ItemModel::KeyRole).toString();
  return out;
}

// Every signal a view could see, in order, as short texts.
class Recorder {
 public:
  explicit Recorder(ItemModel& model) {
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, &context_,
                     [this](const QModelIndex&, int first, int last) { log_ << QStringLiteral("insert %1-%2").arg(first).arg(last); });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &context_,
                     [this](const QModelIndex&, int first, int last) { log_ << QStringLiteral("remove %1-%2").arg(first).arg(last); });
    QObject::connect(&model, &QAbstractItemModel::rowsMoved, &context_,
                     [this](const QModelIndex&, int first, int, const QModelIndex&, int to) {
                       log_ << QStringLiteral("move %1>%2").arg(first).arg(to);
                     });
    QObject::connect(&model, &QAbstractItemModel::dataChanged, &context_,
                     [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                       QStringList names;
                       for (int role : roles) names << QString::number(role - Qt::UserRole);
                       log_ << QStringLiteral("change %1-%2 [%3]").arg(from.row()).arg(to.row()).arg(names.join(u','));
                     });
    QObject::connect(&model, &QAbstractItemModel::modelReset, &context_, [this] { log_ << QStringLiteral("reset"); });
  }
  QStringList take() { return std::exchange(log_, {}); }

 private:
  QObject context_;
  QStringList log_;
};

}  // namespace

class TestRecordListModel : public QObject {
  Q_OBJECT

 private slots:
  void rowOperationsEmitRowSignals() {
    ItemModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    Recorder recorder(model);

    model.append({"a", "first", 1});
    model.append({"c", "third", 3});
    model.insert(1, {"b", "second", 2});
    QCOMPARE(keysOf(model), QStringLiteral("abc"));
    QCOMPARE(recorder.take(), (QStringList{"insert 0-0", "insert 1-1", "insert 1-1"}));

    // Only the roles whose values differ; nothing at all when none do.
    QVERIFY(model.replace({"b", "second, edited", 2}));
    QVERIFY(model.replace({"b", "second, edited", 2}));
    QVERIFY(model.replace({"c", "third", 4}));
    QCOMPARE(recorder.take(), (QStringList{"change 1-1 [2]", "change 2-2 [3]"}));
    QCOMPARE(model.data(model.index(1), ItemModel::TextRole).toString(), QStringLiteral("second, edited"));

    // A known key inserted again replaces the record where it stands.
    model.insert(0, {"c", "third", 5});
    QCOMPARE(keysOf(model), QStringLiteral("abc"));
    QCOMPARE(recorder.take(), (QStringList{"change 2-2 [3]"}));

    QVERIFY(model.move("c", 0));
    QVERIFY(model.move("c", 2));
    QVERIFY(model.move("a", 1));
    QCOMPARE(keysOf(model), QStringLiteral("bac"));
    QCOMPARE(recorder.take(), (QStringList{"move 2>0", "move 0>3", "move 0>2"}));

    QVERIFY(model.remove("a"));
    QCOMPARE(keysOf(model), QStringLiteral("bc"));
    QCOMPARE(recorder.take(), (QStringList{"remove 1-1"}));

    // Unknown keys change nothing.
    QVERIFY(!model.replace({"z", "", 0}));
    QVERIFY(!model.remove("z"));
    QVERIFY(!model.move("z", 0));
    QCOMPARE(recorder.take(), QStringList());
    QCOMPARE(model.find("c")->count, 5);
    QVERIFY(!model.find("z"));

    model.reset(items("xyx"));
    QCOMPARE(keysOf(model), QStringLiteral("xy"));
    QCOMPARE(recorder.take(), (QStringList{"reset"}));
  }

  void assignGoesRowByRow_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("same list") << "abc"
                               << "abc" << QStringList();
    QTest::newRow("into an empty list") << ""
                                        << "ab" << QStringList{"insert 0-0", "insert 1-1"};
    QTest::newRow("one removed") << "abc"
                                 << "ac" << QStringList{"remove 1-1"};
    QTest::newRow("one added in the middle") << "ac"
                                             << "abc" << QStringList{"insert 1-1"};
    QTest::newRow("last moved first") << "abc"
                                      << "cab" << QStringList{"move 2>0"};
    QTest::newRow("removed, moved and added") << "abcd"
                                              << "dxb" << QStringList{"remove 2-2", "remove 0-0", "move 1>0", "insert 1-1"};
    QTest::newRow("everything gone") << "ab"
                                     << "" << QStringList{"remove 1-1", "remove 0-0"};
    QTest::newRow("a duplicate key kept once") << "a"
                                               << "bab" << QStringList{"insert 0-0"};
  }
  void assignGoesRowByRow() {
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QStringList, expected);
    ItemModel model;
    model.reset(items(before));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    Recorder recorder(model);
    model.assign(items(after));
    QString keys;
    for (const QChar key : after)
      if (!keys.contains(key)) keys += key;
    QCOMPARE(keysOf(model), keys);
    QCOMPARE(recorder.take(), expected);
  }

  // A reload that changes one field of one record is one change signal.
  void assignNamesChangedRoles() {
    ItemModel model;
    model.reset(items("abc"));
    Recorder recorder(model);
    QList<Item> reloaded = items("abc");
    reloaded[1].count = 7;
    model.assign(reloaded);
    QCOMPARE(recorder.take(), (QStringList{"change 1-1 [3]"}));
  }
};

QTEST_GUILESS_MAIN(TestRecordListModel)
#include "tst_record_list_model.moc"
