# Precompiled headers: the standard, Qt and GoogleTest headers that most
# files of a target include are parsed once for the target instead of once
# for each of its files. dorvan_precompile_headers(<target> <set> ...) gives
# <target> the headers of each named set: STD, QT, QT_TEST, GTEST, GMOCK.
#
# DORVAN_PRECOMPILED_HEADERS (on by default) switches them off, for a build
# that caches compilations with ccache, which cannot reuse a file compiled
# against a precompiled header.
option(DORVAN_PRECOMPILED_HEADERS "Precompile the common headers of each target" ON)

set(DORVAN_PCH_STD <algorithm> <atomic> <chrono> <cstdint> <cstdlib> <cstring> <functional> <map> <memory>
  <mutex> <optional> <set> <string> <string_view> <thread> <utility> <vector>)
set(DORVAN_PCH_QT <QApplication> <QCoreApplication> <QColor> <QEventLoop> <QFont> <QHeaderView>
  <QImage> <QLabel> <QLineEdit> <QMenu> <QMetaObject> <QObject> <QPainter> <QPixmap> <QPointer>
  <QPushButton> <QString> <QStringList> <QTableView> <QThread> <QTimer> <QUrl> <QWebEnginePage>
  <QWebEngineProfile> <QWebEngineView> <QWidget> <QWindow>)
set(DORVAN_PCH_QT_TEST <QTest>)
set(DORVAN_PCH_GTEST <gtest/gtest.h>)
set(DORVAN_PCH_GMOCK <gmock/gmock.h>)

function(dorvan_precompile_headers target)
  if(NOT DORVAN_PRECOMPILED_HEADERS)
    return()
  endif()
  set(headers)
  foreach(set_name ${ARGN})
    list(APPEND headers ${DORVAN_PCH_${set_name}})
  endforeach()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
