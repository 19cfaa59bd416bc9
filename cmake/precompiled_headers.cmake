# Precompiled headers: Qt, QCoro and the JSON library are most of what every
# translation unit compiles. The application library has its own; the tests
# share the one of their support library (same flags), so it is built once.
set(TAVRO_PRECOMPILED_HEADERS
  <optional> <memory> <functional> <vector> <string> <map> <algorithm> <utility>
  <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QList> <QtCore/QHash> <QtCore/QSet>
  <QtCore/QByteArray> <QtCore/QDateTime> <QtCore/QUrl> <QtCore/QPointer> <QtCore/QTimer>
  <QtCore/QVariant> <QtCore/QRegularExpression> <QtCore/QLoggingCategory>
  <QtNetwork/QNetworkAccessManager> <QtNetwork/QNetworkReply>
  <QtQml/qqmlregistration.h> <QtQml/QQmlEngine>
  <qcoro/qcorotask.h>
  <nlohmann/json.hpp>)

function(tavro_precompile_headers target)
  target_precompile_headers(${target} PRIVATE ${TAVRO_PRECOMPILED_HEADERS})
  target_compile_options(${target} PRIVATE -fpch-preprocess)
endfunction()

# A target that uses the precompiled headers of `from`.
function(tavro_reuse_precompiled_headers target from)
  target_precompile_headers(${target} REUSE_FROM ${from})
  target_compile_options(${target} PRIVATE -fpch-preprocess)
endfunction()
