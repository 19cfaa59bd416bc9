# The update-signature public key (Ed25519, 32 bytes as 44 Base64 characters)
# that downloaded updates are verified against, compiled into the library.
# Development and test builds may leave it empty (updates are then refused) or
# give a test key with TAVRO_TEST_UPDATE_KEY on; a Release build must carry
# the real key.
set(TAVRO_UPDATE_PUBLIC_KEY "" CACHE STRING "Ed25519 public key of update packages, Base64")
option(TAVRO_TEST_UPDATE_KEY "TAVRO_UPDATE_PUBLIC_KEY is a test key" OFF)
# CMake's expressions have no counted repetition: the length is checked apart.
string(LENGTH "${TAVRO_UPDATE_PUBLIC_KEY}" tavro_update_key_length)
if(TAVRO_UPDATE_PUBLIC_KEY AND NOT (TAVRO_UPDATE_PUBLIC_KEY MATCHES "^[A-Za-z0-9+/]+=$"
                                    AND tavro_update_key_length EQUAL 44))
  message(FATAL_ERROR "TAVRO_UPDATE_PUBLIC_KEY is not 44 Base64 characters of an Ed25519 key")
endif()
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  if(NOT TAVRO_UPDATE_PUBLIC_KEY OR TAVRO_TEST_UPDATE_KEY
     OR TAVRO_UPDATE_PUBLIC_KEY STREQUAL "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=")
    message(FATAL_ERROR "A Release build needs the real update key: set TAVRO_UPDATE_PUBLIC_KEY "
                        "(and leave TAVRO_TEST_UPDATE_KEY off)")
  endif()
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/update_key.h.in ${CMAKE_CURRENT_BINARY_DIR}/generated/update_key.h @ONLY)
