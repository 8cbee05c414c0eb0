# The browser build, made when Debian's clang-16 and LLVM 16's libc++ for
# wasm32 are installed: the module and its page in <build>/web/site, with the
# game's icon from the desktop icons, and the tests in a headless Chromium.
find_program(VELMORA_CLANG16 clang++-16)
find_program(VELMORA_CHROMIUM chromium)
set(VELMORA_WASM_LIBCXX /usr/lib/llvm-16/lib/wasm32-wasi/libc++.a)
find_program(VELMORA_WOFF2 woff2_compress)
if(NOT VELMORA_CLANG16 OR NOT EXISTS ${VELMORA_WASM_LIBCXX} OR NOT VELMORA_WOFF2)
  message(STATUS "No browser build: clang-16, libc++-16-dev-wasm32 or woff2 is missing (scripts/setup.sh installs them)")
  return()
endif()

include(ExternalProject)
get_directory_property(VELMORA_APP_ID DIRECTORY ${CMAKE_SOURCE_DIR}/packaging DEFINITION VELMORA_APP_ID)
set(VELMORA_WEB_DIR ${CMAKE_BINARY_DIR}/web)
ExternalProject_Add(velmora_web
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/platform/web
  BINARY_DIR ${VELMORA_WEB_DIR}
  CMAKE_GENERATOR Ninja
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/platform/web/wasm32-wasi.cmake -DCMAKE_BUILD_TYPE=MinSizeRel
  BUILD_ALWAYS ON
  INSTALL_COMMAND "")

set(icons ${CMAKE_BINARY_DIR}/packaging/icons)
add_custom_target(velmora_web_icons ALL
  COMMAND ${CMAKE_COMMAND} -E copy ${icons}/256x256/apps/${VELMORA_APP_ID}.png ${VELMORA_WEB_DIR}/site/icon-256.png
  COMMAND ${CMAKE_COMMAND} -E copy ${icons}/512x512/apps/${VELMORA_APP_ID}.png ${VELMORA_WEB_DIR}/site/icon-512.png
  DEPENDS velmora_web velmora_desktop_files)

if(VELMORA_CHROMIUM)
  add_test(NAME web_browser
           COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tests/web/browser_test.py ${VELMORA_WEB_DIR}/site
                   $<TARGET_FILE:velmora> ${CMAKE_SOURCE_DIR}/tests/app/scripts/first_deal.txt)
  set_tests_properties(web_browser PROPERTIES TIMEOUT 240)
endif()
