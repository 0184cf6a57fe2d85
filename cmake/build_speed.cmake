# Build speed: a faster linker and precompiled headers. Both are plain speed-ups; the programs are
# the same without them (-DORVENTA_FAST_LINKER=OFF, -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON).

# lld links a program with Qt and debug info in a fraction of the time GNU ld takes; a rebuild after
# touching one core source is mostly linking the programs that use it.
option(ORVENTA_FAST_LINKER "Link with lld when the compiler can use it" ON)
if(ORVENTA_FAST_LINKER)
    include(CheckLinkerFlag)
    check_linker_flag(CXX "-fuse-ld=lld" ORVENTA_HAVE_LLD)
    if(ORVENTA_HAVE_LLD)
        add_link_options(-fuse-ld=lld)
    endif()
endif()

# Precompiled headers for the sources that include the Qt widgets: parsing them is most of the
# compile time of such a source. The compiler cache takes the precompiled header as an input
# (the launcher's sloppiness pch_defines,time_macros), so its users stay cache hits.
function(orventa_precompile_qt target)
    target_precompile_headers(${target} PRIVATE
        <QAction> <QApplication> <QComboBox> <QGridLayout> <QGroupBox> <QHBoxLayout> <QLabel>
        <QLineEdit> <QMenu> <QMessageBox> <QPainter> <QPushButton> <QString> <QTimer>
        <QVBoxLayout> <QWidget> <functional> <memory> <string> <vector> ${ARGN})
endfunction()
