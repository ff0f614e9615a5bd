# The Windows x86-64 build (toolchain in cmake/mingw-w64.cmake): what differs from the native one.

# Google Benchmark is native only.
set(TESSEL_BENCH OFF)

# No debug information, for every target: a Windows debugger reads no DWARF, nobody debugs this build,
# and even line tables made the compiles and above all the links slower.
add_compile_options(-g0)

# GoogleTest compiled from Debian's sources with the cross compiler; it names its targets GTest::*
# as the native package does. Every program with GoogleTest's main also gets
# tests/windows/binary_output.cpp.
set(TESSEL_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources (Debian package googletest)")
if(NOT EXISTS ${TESSEL_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest sources in ${TESSEL_GOOGLETEST_SOURCE}: install the googletest package")
endif()
set(INSTALL_GTEST OFF)
add_subdirectory(${TESSEL_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
target_sources(gtest_main INTERFACE ${PROJECT_SOURCE_DIR}/tests/windows/binary_output.cpp)

# The driver's header-only libraries, taken from the build machine's packages through a folder that
# holds them alone: the rest of /usr/include is the build machine's C library.
set(TESSEL_HEADER_ONLY ${CMAKE_BINARY_DIR}/header-only)
file(MAKE_DIRECTORY ${TESSEL_HEADER_ONLY})
function(tessel_header_only target folder debian)
  if(NOT IS_DIRECTORY /usr/include/${folder})
    message(FATAL_ERROR "No /usr/include/${folder}: install ${debian}")
  endif()
  file(CREATE_LINK /usr/include/${folder} ${TESSEL_HEADER_ONLY}/${folder} SYMBOLIC)
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${TESSEL_HEADER_ONLY})
endfunction()
tessel_header_only(nlohmann_json::nlohmann_json nlohmann nlohmann-json3-dev)
tessel_header_only(CLI11::CLI11 CLI libcli11-dev)

# Programs built here run under wine, in a prefix of this build made on first use.
find_program(TESSEL_WINE wine REQUIRED)
find_program(TESSEL_WINESERVER wineserver REQUIRED)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)

# The CONTENT/XML resource, compiled from an .rc file into an object of the target. Not through
# CMake's RC language: the compile options of the C++ sources (-Wall ...) would reach windres.
function(tessel_add_resource target rc)
  get_filename_component(rc ${rc} ABSOLUTE)
  get_filename_component(name ${rc} NAME)
  set(object ${CMAKE_CURRENT_BINARY_DIR}/resources/${name}.o)
  add_custom_command(
    OUTPUT ${object}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/resources
    COMMAND ${CMAKE_RC_COMPILER} -O coff "-I$<JOIN:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>,;-I>" -i ${rc} -o ${object}
    DEPENDS ${rc} ${ARGN}
    COMMAND_EXPAND_LISTS VERBATIM
    COMMENT "Compiling the resources of ${target}")
  target_sources(${target} PRIVATE ${object})
endfunction()

# GCC exports no inline member of a template instance from a DLL, and the library's instances have
# little else. Just before the link, a module-definition file written from the objects' own symbols
# exports the rest of what they define of those instances (cmake/template-exports.pl says which).
find_program(TESSEL_PERL perl REQUIRED)
# The objects are the target's own and those of the object libraries (TESSEL_FOLDERS) it links.
function(tessel_export_template_instances target)
  set(script ${PROJECT_SOURCE_DIR}/cmake/template-exports.pl)
  set(def ${CMAKE_CURRENT_BINARY_DIR}/${target}-templates.def)
  set(objects $<TARGET_OBJECTS:${target}>)
  get_target_property(folders ${target} TESSEL_FOLDERS)
  foreach(folder IN LISTS folders)
    list(APPEND objects $<TARGET_OBJECTS:${folder}>)
  endforeach()
  add_custom_command(TARGET ${target} PRE_LINK
    COMMAND ${TESSEL_PERL} ${script} ${def} ${objects}
    COMMENT "Listing the template instances ${target} exports"
    COMMAND_EXPAND_LISTS
    VERBATIM)
  target_link_options(${target} PRIVATE ${def})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script})
endfunction()

# Every program and DLL gets cmake/thread-exit-order.cpp, whatever folder made it: added once the
# project is read.
function(tessel_thread_exit_order dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$")
      target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/thread-exit-order.cpp)
    endif()
  endforeach()
  get_property(folders DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(folder IN LISTS folders)
    tessel_thread_exit_order(${folder})
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL tessel_thread_exit_order ${PROJECT_SOURCE_DIR})
