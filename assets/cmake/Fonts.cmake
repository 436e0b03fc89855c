# The two faces ship in the asset root (Assets/Game/Font/), so a build that has no system fonts
# (the browser) reads the same files the desktop finds in the Debian font packages.
foreach(font truetype/dejavu/DejaVuSans.ttf truetype/dejavu/DejaVuSans-Bold.ttf
             opentype/league-spartan/LeagueSpartan-Bold.otf)
  get_filename_component(name ${font} NAME)
  find_file(FONT_${name} ${name} PATHS /usr/share/fonts /usr/local/share/fonts PATH_SUFFIXES
            truetype/dejavu opentype/league-spartan NO_DEFAULT_PATH)
  if(NOT FONT_${name})
    message(FATAL_ERROR "font ${name} is missing: scripts/setup installs fonts-dejavu-core and fonts-league-spartan")
  endif()
  set(out ${ASSET_OUT}/Game/Font/${name})
  add_custom_command(OUTPUT ${out} COMMAND ${CMAKE_COMMAND} -E copy_if_different ${FONT_${name}} ${out}
                     DEPENDS ${FONT_${name}} VERBATIM)
  list(APPEND ASSET_OUTPUTS ${out})
endforeach()
