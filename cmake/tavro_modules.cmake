# The modules of src/app and the graph between them. The same calls are read
# by scripts/check_includes, which fails on an include or a QML use that the
# graph does not allow, and shown in docs/ARCHITECTURE.md.
#
#   tavro_layer(<folder> [DEPENDS <layer>...] [ON_FIRST_USE])
#     A layer of the core (src/app/CMakeLists.txt, lowest first): its code and
#     QML join the core library, tavro_core, QML module Tavro.Core. A layer
#     uses only the layers it names and theirs. ON_FIRST_USE: a module of its
#     own, built by its folder's CMakeLists (the browser).
#   tavro_feature(<folder> [URI <Tavro.Name>] [DEPENDS <feature>...] [ON_FIRST_USE])
#     In the folder's own CMakeLists: a library (and a QML module when it has
#     a URI) of the folder's code and QML, on the core and the features it
#     names. Its QML files import Tavro.Core, their own module and the
#     modules they use.
#     ON_FIRST_USE: a shared library and its plugin, not linked by the
#     program; the QML engine loads it when a file that imports it is first
#     loaded (through a file loaded by address, as widgets/EmbeddedPageView.qml
#     loads the browser).
#   tavro_startup(<folder>)
#     The start-up that composes the features: tavro_app.
#
# Without TAVRO_SHARED_MODULES the core and the features are static libraries
# folded whole into the one shared library tavro_app, which the program, the
# tests and the benchmarks link. With it, each is a shared library of its own.

# QML compiled to byte code only, not also to C++: the sanitized test pass
# checks our C++, and the generated functions (megabytes of C++, compiled
# with the sanitizers) only lengthen its build. The program and the first test
# pass keep the compiled functions.
option(TAVRO_QML_BYTECODE_ONLY "Compile QML to byte code only, without C++ functions" OFF)
option(TAVRO_SHARED_MODULES "Build the core and each feature as a shared library of its own" OFF)
set(TAVRO_APP_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/../src/app)
get_filename_component(TAVRO_APP_SOURCE_DIR ${TAVRO_APP_SOURCE_DIR} ABSOLUTE)

function(_tavro_declare folder kind depends)
  set_property(GLOBAL APPEND PROPERTY TAVRO_MODULES ${folder})
  set_property(GLOBAL PROPERTY TAVRO_MODULE_KIND_${folder} ${kind})
  set_property(GLOBAL PROPERTY TAVRO_MODULE_DEPENDS_${folder} "${depends}")
endfunction()

function(tavro_layer folder)
  cmake_parse_arguments(arg "ON_FIRST_USE" "" "DEPENDS" ${ARGN})
  _tavro_declare(${folder} layer "${arg_DEPENDS}")
  if(NOT arg_ON_FIRST_USE)
    set_property(GLOBAL APPEND PROPERTY TAVRO_CORE_FOLDERS ${folder})
  endif()
endfunction()

function(tavro_startup folder)
  _tavro_declare(${folder} startup "")
  set_property(GLOBAL APPEND PROPERTY TAVRO_APP_FOLDERS ${folder})
endfunction()

# The code, QML and the folders of headers under the given folders of src/app.
function(_tavro_glob out_sources out_qml out_header_dirs)
  set(sources "")
  set(qml "")
  set(header_dirs "")
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS
      ${TAVRO_APP_SOURCE_DIR}/${folder}/*.cpp ${TAVRO_APP_SOURCE_DIR}/${folder}/*.h)
    file(GLOB_RECURSE folder_qml CONFIGURE_DEPENDS ${TAVRO_APP_SOURCE_DIR}/${folder}/*.qml)
    list(APPEND sources ${folder_sources})
    list(APPEND qml ${folder_qml})
    foreach(header IN LISTS folder_sources)
      if(header MATCHES "\\.h$")
        get_filename_component(header_dir ${header} DIRECTORY)
        list(APPEND header_dirs ${header_dir})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES header_dirs)
  set(${out_sources} "${sources}" PARENT_SCOPE)
  set(${out_qml} "${qml}" PARENT_SCOPE)
  set(${out_header_dirs} "${header_dirs}" PARENT_SCOPE)
endfunction()

# What every module's library shares: warnings, batches, the quick meta-object
# unit, the header folders searched by bare name (after the system folders:
# Qt 6.4's type registrar includes its types' headers by bare name).
function(_tavro_module_settings target header_dirs)
  tavro_warnings(${target})
  foreach(header_dir IN LISTS header_dirs)
    target_compile_options(${target} PRIVATE "-idirafter${header_dir}")
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    # Folded into tavro_app, a shared library.
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  else()
    # An undeclared use of another module is a link error.
    target_link_options(${target} PRIVATE "LINKER:--no-undefined")
  endif()
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp PROPERTIES
    COMPILE_OPTIONS "$<$<NOT:$<CONFIG:Debug>>:-O1;-g1>")
  if(TAVRO_QML_BYTECODE_ONLY)
    set_property(TARGET ${target} APPEND PROPERTY QT_QMLCACHEGEN_ARGUMENTS --only-bytecode)
  endif()
  if(TAVRO_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 32)
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  # When the globbed list changes, moc must run again for the new headers.
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.h$")
  string(REPLACE ";" "\n" source_list "${sources}")
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.list CONTENT "${source_list}")
  set_property(TARGET ${target} APPEND PROPERTY AUTOGEN_TARGET_DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.list)
endfunction()

# The QML module URIs of the given declared modules (those that have one).
function(_tavro_uris out)
  set(uris "")
  foreach(folder IN LISTS ARGN)
    get_property(uri GLOBAL PROPERTY TAVRO_MODULE_URI_${folder})
    if(uri)
      list(APPEND uris ${uri})
    endif()
  endforeach()
  set(${out} "${uris}" PARENT_SCOPE)
endfunction()

# How each feature is built, read before any is added, so that a feature may
# name one added after it: the features loaded on first use are never linked.
function(tavro_scan_features)
  foreach(list_file IN LISTS ARGN)
    file(READ ${CMAKE_CURRENT_SOURCE_DIR}/${list_file} text)
    string(REGEX REPLACE "#[^\n]*" "" text "${text}")
    if(text MATCHES "tavro_feature\\(([a-z_]+)([^)]*)\\)")
      set(folder ${CMAKE_MATCH_1})
      set(args " ${CMAKE_MATCH_2} ")
      if(args MATCHES "[ \n]ON_FIRST_USE[ \n]")
        set_property(GLOBAL PROPERTY TAVRO_MODULE_ON_FIRST_USE_${folder} TRUE)
      endif()
    endif()
  endforeach()
endfunction()

function(tavro_feature folder)
  cmake_parse_arguments(arg "ON_FIRST_USE" "URI" "DEPENDS" ${ARGN})
  _tavro_declare(${folder} feature "${arg_DEPENDS}")
  set_property(GLOBAL PROPERTY TAVRO_MODULE_URI_${folder} "${arg_URI}")
  set(target tavro_${folder})
  _tavro_glob(sources qml header_dirs ${folder})
  if(arg_ON_FIRST_USE)
    qt_add_library(${target} SHARED)
    # The composed library: the core and the features loaded at start.
    target_link_libraries(${target} PUBLIC tavro_app)
  else()
    if(TAVRO_SHARED_MODULES)
      qt_add_library(${target} SHARED)
    else()
      qt_add_library(${target} STATIC)
      set_property(GLOBAL APPEND PROPERTY TAVRO_FOLDED_MODULES ${target})
    endif()
    set_property(GLOBAL APPEND PROPERTY TAVRO_LINKED_MODULES ${target})
    target_link_libraries(${target} PUBLIC tavro_core)
    foreach(dep IN LISTS arg_DEPENDS)
      get_property(dep_lazy GLOBAL PROPERTY TAVRO_MODULE_ON_FIRST_USE_${dep})
      # A module loaded on first use is reached by address, never linked.
      if(NOT dep_lazy)
        target_link_libraries(${target} PUBLIC tavro_${dep})
      endif()
    endforeach()
  endif()
  target_sources(${target} PRIVATE ${sources})
  if(arg_URI)
    list(TRANSFORM qml REPLACE "^${CMAKE_CURRENT_SOURCE_DIR}/" "")
    _tavro_uris(dependency_uris ${arg_DEPENDS})
    list(REMOVE_DUPLICATES dependency_uris)
    if(arg_ON_FIRST_USE)
      set(plugin PLUGIN_TARGET ${target}plugin)
    else()
      set(plugin NO_PLUGIN)
    endif()
    qt_add_qml_module(${target}
      URI ${arg_URI}
      VERSION 1.0
      RESOURCE_PREFIX /qt/qml
      ${plugin}
      DEPENDENCIES Tavro.Core ${dependency_uris}
      QML_FILES ${qml})
  endif()
  _tavro_module_settings(${target} "${header_dirs}")
  if(arg_ON_FIRST_USE)
    # The program loads the plugin when the module is first imported.
    set_property(GLOBAL APPEND PROPERTY TAVRO_PLUGINS ${target}plugin)
  endif()
endfunction()

# The given module targets ordered so that every module comes before those it
# depends on (the core last).
function(_tavro_users_first out)
  set(pending ${ARGN})
  set(ordered "")
  while(pending)
    set(progress FALSE)
    foreach(module IN LISTS pending)
      # A module whose users are all placed already.
      set(ready TRUE)
      foreach(other IN LISTS pending)
        string(REGEX REPLACE "^tavro_" "" other_folder ${other})
        get_property(other_depends GLOBAL PROPERTY TAVRO_MODULE_DEPENDS_${other_folder})
        string(REGEX REPLACE "^tavro_" "" folder ${module})
        if(NOT other STREQUAL module AND (folder IN_LIST other_depends OR folder STREQUAL "core"))
          set(ready FALSE)
        endif()
      endforeach()
      if(ready)
        list(APPEND ordered ${module})
        list(REMOVE_ITEM pending ${module})
        set(progress TRUE)
        break()
      endif()
    endforeach()
    if(NOT progress)
      message(FATAL_ERROR "The modules ${pending} depend on each other")
    endif()
  endwhile()
  set(${out} "${ordered}" PARENT_SCOPE)
endfunction()

# The core: every layer not loaded on first use, one library, QML module Tavro.Core.
function(tavro_add_core)
  get_property(folders GLOBAL PROPERTY TAVRO_CORE_FOLDERS)
  _tavro_glob(sources qml header_dirs ${folders})
  list(TRANSFORM qml REPLACE "^${CMAKE_CURRENT_SOURCE_DIR}/" "")
  if(TAVRO_SHARED_MODULES)
    qt_add_library(tavro_core SHARED)
  else()
    qt_add_library(tavro_core STATIC)
    set_property(GLOBAL APPEND PROPERTY TAVRO_FOLDED_MODULES tavro_core)
  endif()
  set_property(GLOBAL APPEND PROPERTY TAVRO_LINKED_MODULES tavro_core)
  qt_add_qml_module(tavro_core
    URI Tavro.Core
    VERSION 1.0
    RESOURCE_PREFIX /qt/qml
    NO_PLUGIN
    SOURCES ${sources}
    QML_FILES ${qml}
    ${ARGN})
  target_include_directories(tavro_core PUBLIC ${TAVRO_APP_SOURCE_DIR})
  _tavro_module_settings(tavro_core "${header_dirs}")
endfunction()

# The start-up and the features still in it: tavro_app, QML module Tavro, on
# every module linked at start. Its QML sees Tavro.Core and the features that
# it declares through `import Tavro`.
function(tavro_add_app)
  get_property(folders GLOBAL PROPERTY TAVRO_APP_FOLDERS)
  _tavro_glob(sources qml header_dirs ${folders})
  list(TRANSFORM qml REPLACE "^${CMAKE_CURRENT_SOURCE_DIR}/" "")
  get_property(linked GLOBAL PROPERTY TAVRO_LINKED_MODULES)
  get_property(folded GLOBAL PROPERTY TAVRO_FOLDED_MODULES)
  # Users before what they use, so that each archive comes once on the link
  # line (an archive linked whole twice would define everything twice).
  _tavro_users_first(linked ${linked})
  set(imports "")
  foreach(module IN LISTS linked)
    string(REGEX REPLACE "^tavro_" "" folder ${module})
    if(folder STREQUAL "core")
      list(APPEND imports Tavro.Core)
    else()
      _tavro_uris(uri ${folder})
      list(APPEND imports ${uri})
    endif()
  endforeach()
  qt_add_library(tavro_app SHARED)
  qt_add_qml_module(tavro_app
    URI Tavro
    VERSION 1.0
    RESOURCE_PREFIX /qt/qml
    NO_PLUGIN
    IMPORTS ${imports}
    SOURCES ${sources}
    QML_FILES ${qml})
  foreach(module IN LISTS linked)
    if(module IN_LIST folded)
      # Whole, and once: nothing of the app names a module's type
      # registration, which must still run; its users see the module's
      # headers and types through tavro_app, and never link it a second time.
      target_link_libraries(tavro_app PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${module}>")
      target_include_directories(tavro_app PUBLIC $<TARGET_PROPERTY:${module},INTERFACE_INCLUDE_DIRECTORIES>)
      target_compile_definitions(tavro_app PUBLIC $<TARGET_PROPERTY:${module},INTERFACE_COMPILE_DEFINITIONS>)
      # Its meta-types, for the QML types of modules above that name its classes.
      target_sources(tavro_app INTERFACE $<FILTER:$<TARGET_PROPERTY:${module},INTERFACE_SOURCES>,INCLUDE,metatypes.json$>)
    else()
      target_link_libraries(tavro_app PUBLIC ${module})
    endif()
  endforeach()
  if(folded)
    # A module that another folded module links too is still linked whole once.
    list(JOIN folded "," override)
    set_property(TARGET tavro_app PROPERTY LINK_LIBRARY_OVERRIDE "WHOLE_ARCHIVE,${override}")
  endif()
  target_link_libraries(tavro_app PUBLIC ${TAVRO_CORE_PUBLIC_LIBRARIES})
  _tavro_module_settings(tavro_app "${header_dirs}")
endfunction()
