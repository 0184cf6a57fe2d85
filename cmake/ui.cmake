# orventa_ui: the Qt widgets of every subsystem (src/<subsystem>/ui/).
file(GLOB ui_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*/ui/*.cpp ${CMAKE_SOURCE_DIR}/src/*/ui/*.h)
add_library(orventa_ui STATIC ${ui_srcs})
set_target_properties(orventa_ui PROPERTIES AUTOMOC ON AUTORCC ON)
target_include_directories(orventa_ui PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_options(orventa_ui PRIVATE ${ORVENTA_WARNINGS})
target_link_libraries(orventa_ui PUBLIC orventa_core orventa_sim Qt6::Widgets Qt6::PrintSupport)
orventa_precompile_qt(orventa_ui)

# The printed report page on any Qt paint device (printer or PDF): Qt GUI only, so the terminal
# tool can write the same PDF page without linking widgets.
add_library(orventa_report_paper STATIC ${CMAKE_SOURCE_DIR}/src/report/paper/report_paper.cpp)
target_include_directories(orventa_report_paper PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_options(orventa_report_paper PRIVATE ${ORVENTA_WARNINGS})
target_link_libraries(orventa_report_paper PUBLIC orventa_report Qt6::Gui)
target_link_libraries(orventa_ui PUBLIC orventa_report_paper)
# The terminal tool's report command lives in its command library.
target_link_libraries(orventa_cli_commands PUBLIC orventa_report_paper)
target_compile_definitions(orventa_cli_commands PRIVATE ORVENTA_CLI_PDF=1)
