# Interface icons: every assets/Game/UI/Sprites/**.svg becomes a PNG of the size the SVG states,
# in the same subfolder ("Flag/us.svg" -> "Flag/us.png").
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
file(GLOB_RECURSE ICON_SOURCES CONFIGURE_DEPENDS RELATIVE ${ASSET_SRC}/Game/UI/Sprites
     ${ASSET_SRC}/Game/UI/Sprites/*.svg)
foreach(rel ${ICON_SOURCES})
  get_filename_component(dir ${rel} DIRECTORY)
  get_filename_component(name ${rel} NAME_WE)
  set(out_dir ${ASSET_OUT}/Game/UI/Sprites)
  if(dir)
    set(out_dir ${out_dir}/${dir})
  endif()
  set(png ${out_dir}/${name}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND ${RSVG_CONVERT} --format png --output ${png} ${ASSET_SRC}/Game/UI/Sprites/${rel}
    DEPENDS ${ASSET_SRC}/Game/UI/Sprites/${rel}
    COMMENT "Icon ${rel}" VERBATIM)
  list(APPEND ASSET_OUTPUTS ${png})
endforeach()
