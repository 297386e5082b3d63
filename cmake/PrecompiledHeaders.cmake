# Precompiled headers: each library precompiles the Qt and standard headers that most of its sources
# include, directly or through the project's headers (the standard library that Qt pulls in is most
# of every file). Only Qt and standard headers go in, never the project's own, so that an edit of a
# project header rebuilds what it did before. -DPELMORA_PCH=OFF builds without them, which shows a
# source that leans on the precompiled header for an include it lacks (./test compiles what the packages
# install so, in build-nopch). (CMake compiles with -Winvalid-pch: a header gcc cannot
# use is a warning, with PELMORA_WERROR an error.)
option(PELMORA_PCH "Compile with precompiled headers" ON)
if(NOT PELMORA_PCH)
  set(CMAKE_DISABLE_PRECOMPILE_HEADERS ON)
endif()

# QtCore and the standard library: every library.
set(PELMORA_PCH_CORE
    <algorithm> <array> <functional> <memory> <optional> <utility> <vector>
    <QByteArray> <QDateTime> <QFileInfo> <QHash> <QList> <QLocale> <QObject> <QSharedPointer> <QString>
    <QStringList> <QUrl> <QVariant>)
# Fonts, images and page layouts: the report layer and up.
set(PELMORA_PCH_GUI ${PELMORA_PCH_CORE} <QColor> <QFont> <QImage> <QPageLayout>)
# The controls and windows: the control kit and the layers over it.
set(PELMORA_PCH_WIDGETS
    ${PELMORA_PCH_GUI} <QRegularExpression> <QAbstractItemModel> <QApplication> <QComboBox> <QDialog>
    <QKeyEvent> <QLabel> <QLineEdit> <QPointer> <QPushButton> <QTabWidget> <QTableView> <QVBoxLayout>
    <QWidget>)
# The tests and benchmarks (over the windows).
set(PELMORA_PCH_TEST
    ${PELMORA_PCH_WIDGETS} <QDir> <QElapsedTimer> <QJsonObject> <QNetworkReply> <QProcess> <QTemporaryDir>
    <QTest>)
