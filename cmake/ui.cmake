# orventa_ui: the Qt widgets of every subsystem (src/<subsystem>/ui/).
file(GLOB ui_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*/ui/*.cpp ${CMAKE_SOURCE_DIR}/src/*/ui/*.h)
add_library(orventa_ui STATIC ${ui_srcs})
set_target_properties(orventa_ui PROPERTIES AUTOMOC ON AUTORCC ON)
target_include_directories(orventa_ui PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_options(orventa_ui PRIVATE ${ORVENTA_WARNINGS})
target_link_libraries(orventa_ui PUBLIC orventa_core orventa_sim Qt6::Widgets Qt6::PrintSupport)
