# Precompiled headers: the Qt and standard headers nearly every file
# includes, parsed once per kind of target instead of once per file. Targets
# with the same compile options share one (REUSE_FROM); a differing
# definition such as QT_SQL_LIB does not touch these headers.
option(ZELBRIX_PCH "Precompile the Qt and standard headers" ON)

set(ZELBRIX_PCH_CORE
    <QByteArray> <QDateTime> <QDir> <QElapsedTimer> <QFile> <QFileInfo> <QHash> <QJsonArray> <QJsonDocument>
    <QJsonObject> <QJsonValue> <QList> <QMap> <QObject> <QRegularExpression> <QSettings> <QString>
    <QStringList> <QTimer>
    <algorithm> <array> <chrono> <cstdint> <deque> <functional> <map> <memory> <optional> <set> <span>
    <string> <utility> <vector>)
set(ZELBRIX_PCH_WIDGETS ${ZELBRIX_PCH_CORE} <QtWidgets>)
set(ZELBRIX_PCH_TESTS ${ZELBRIX_PCH_WIDGETS} <QTest> <QSignalSpy>)

# zelbrix_precompile(TARGET CORE|WIDGETS|TESTS) gives the target its own;
# zelbrix_precompile(TARGET REUSE OTHER) uses OTHER's.
function(zelbrix_precompile target kind)
  if(NOT ZELBRIX_PCH)
    return()
  endif()
  if(kind STREQUAL "REUSE")
    target_precompile_headers(${target} REUSE_FROM ${ARGV2})
  else()
    target_precompile_headers(${target} PRIVATE ${ZELBRIX_PCH_${kind}})
  endif()
endfunction()

# clang stamps a precompiled header with its time, which keeps ccache from
# ever reusing what was compiled with it.
if(ZELBRIX_PCH AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:SHELL:-Xclang -fno-pch-timestamp>")
endif()
