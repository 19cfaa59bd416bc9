# Compiles a folder of message files app_<lang>.arb into typed C++ in the build
# tree and adds it to a target. A fault in the files fails the build with
# "file:line: error: key 'k' (lang): …".
#
#   tavro_add_l10n_catalog(<target> ARB_DIR <dir> CLASS <Name> NAMESPACE <ns>
#                          LANGUAGES ar de en ... [OUTPUT_DIR <dir>])
#
# The files are included as "l10n/<stem>.h" (<stem> is CLASS in snake_case)
# and "l10n/<stem>_<lang>.h".
function(tavro_add_l10n_catalog target)
  cmake_parse_arguments(ARG "" "ARB_DIR;CLASS;NAMESPACE;OUTPUT_DIR" "LANGUAGES" ${ARGN})
  if(NOT ARG_OUTPUT_DIR)
    set(ARG_OUTPUT_DIR ${CMAKE_CURRENT_BINARY_DIR}/generated)
  endif()
  string(REGEX REPLACE "([a-z0-9])([A-Z])" "\\1_\\2" stem "${ARG_CLASS}")
  string(TOLOWER "${stem}" stem)
  set(out_dir ${ARG_OUTPUT_DIR}/l10n)
  set(outputs ${out_dir}/${stem}.h ${out_dir}/${stem}.cpp)
  set(inputs)
  foreach(lang IN LISTS ARG_LANGUAGES)
    list(APPEND outputs ${out_dir}/${stem}_${lang}.h ${out_dir}/${stem}_${lang}.cpp)
    list(APPEND inputs ${ARG_ARB_DIR}/app_${lang}.arb)
  endforeach()
  list(JOIN ARG_LANGUAGES "," languages)
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND tavro-l10n-gen --arb-dir ${ARG_ARB_DIR} --out-dir ${ARG_OUTPUT_DIR} --languages ${languages}
            --template en --class ${ARG_CLASS} --namespace ${ARG_NAMESPACE} --include-prefix l10n/
    DEPENDS ${inputs} tavro-l10n-gen
    COMMENT "Compiling the message catalog ${ARG_CLASS}"
    VERBATIM)
  target_sources(${target} PRIVATE ${outputs})
  # The meta-object of some 2,000 properties spends most of its compile time in
  # the optimiser and gains nothing from it.
  set_source_files_properties(${out_dir}/${stem}.cpp PROPERTIES
    COMPILE_OPTIONS $<$<CXX_COMPILER_ID:GNU,Clang>:-O0>)
  target_include_directories(${target} PUBLIC ${ARG_OUTPUT_DIR})
  # The QML type registration includes generated headers by their bare name.
  target_compile_options(${target} PRIVATE "-idirafter${out_dir}")
endfunction()
