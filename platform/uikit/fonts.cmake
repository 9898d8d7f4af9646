# The toolkit's bundled font, DejaVu Sans (regular and bold, from fonts-dejavu-core), copied
# into <build>/assets/fonts at configure time; the font code looks there first and falls back
# to the system font folder.
set(ORVEL_BUILD_ASSETS_DIR ${CMAKE_BINARY_DIR}/assets)
set(_orvel_font_dirs /usr/share/fonts/truetype/dejavu /usr/local/share/fonts/truetype/dejavu)
foreach(_font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  find_file(_orvel_font_path ${_font} PATHS ${_orvel_font_dirs} NO_DEFAULT_PATH NO_CACHE)
  if(_orvel_font_path)
    file(COPY ${_orvel_font_path} DESTINATION ${ORVEL_BUILD_ASSETS_DIR}/fonts)
  else()
    message(WARNING "${_font} not found (package fonts-dejavu-core); texts will not be measured")
  endif()
  unset(_orvel_font_path)
endforeach()
