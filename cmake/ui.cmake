# orventa_ui: the Qt widgets of every subsystem (src/<subsystem>/ui/).
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTORCC ON)
file(GLOB ui_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*/ui/*.cpp ${CMAKE_SOURCE_DIR}/src/*/ui/*.h)
add_library(orventa_ui STATIC ${ui_srcs})
target_include_directories(orventa_ui PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_options(orventa_ui PRIVATE ${ORVENTA_WARNINGS})
target_link_libraries(orventa_ui PUBLIC orventa_core orventa_sim Qt6::Widgets Qt6::PrintSupport)
