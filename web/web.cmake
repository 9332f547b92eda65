# The web page: the translation core built to WebAssembly with emscripten and put, with the
# page's own script, into one self-contained build-web/kestravo.html (preset "web").
# The layers from io to the fast core: the translation in memory and the word list.
kestravo_layers(fast)
add_executable(kestravo_web web/kestravo_web.cpp)
target_link_libraries(kestravo_web PRIVATE kestravo_fast)
target_link_options(kestravo_web PRIVATE
  -sSINGLE_FILE=1 -sENVIRONMENT=worker -sMODULARIZE=1 -sEXPORT_NAME=createKestravo
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sFILESYSTEM=0
  "-sEXPORTED_FUNCTIONS=['_malloc','_free','_kestravo_translate','_kestravo_output','_kestravo_output_size','_kestravo_console','_kestravo_console_size','_kestravo_errors','_kestravo_line_start','_kestravo_left','_kestravo_left_size','_kestravo_doubts','_kestravo_doubts_size','_kestravo_words_error','_kestravo_starting_list','_kestravo_starting_list_size']"
  "-sEXPORTED_RUNTIME_METHODS=['HEAPU8']")

find_program(NODE node REQUIRED)
set(page ${CMAKE_BINARY_DIR}/kestravo.html)
add_custom_command(OUTPUT ${page}
  COMMAND ${NODE} ${CMAKE_SOURCE_DIR}/web/assemble.mjs ${CMAKE_SOURCE_DIR}/web/page.html
          $<TARGET_FILE:kestravo_web> ${page}
  DEPENDS kestravo_web ${CMAKE_SOURCE_DIR}/web/page.html ${CMAKE_SOURCE_DIR}/web/assemble.mjs)
add_custom_target(web_page ALL DEPENDS ${page})

# The page in a real browser: Debian's Chromium driven by playwright-core (web/package.json).
enable_testing()
set(KESTRAVO_NATIVE "${CMAKE_SOURCE_DIR}/build/kestravo" CACHE FILEPATH "The command-line program to compare with")
find_program(CHROMIUM NAMES chromium chromium-browser)
if(CHROMIUM AND EXISTS ${CMAKE_SOURCE_DIR}/web/node_modules/playwright-core)
  add_test(NAME web_page
    COMMAND ${NODE} ${CMAKE_SOURCE_DIR}/web/page_test.mjs ${page} ${KESTRAVO_NATIVE} ${CHROMIUM}
            ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
  set_tests_properties(web_page PROPERTIES TIMEOUT 900)
else()
  message(WARNING "web page test left out: needs chromium and web/node_modules (cd web && npm ci)")
endif()
