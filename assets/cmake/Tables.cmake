# Table sheets: every Game/Table/<Name>.csv is compiled by the table writer into
# Assets/Game/Table/<Name>.bytes, the binary layout the game parses at launch. The sheets
# themselves are not copied.
file(GLOB TABLE_SHEETS CONFIGURE_DEPENDS ${ASSET_SRC}/Game/Table/*.csv)
foreach(sheet ${TABLE_SHEETS})
  get_filename_component(table ${sheet} NAME_WE)
  set(out ${ASSET_OUT}/Game/Table/${table}.bytes)
  add_custom_command(OUTPUT ${out}
    COMMAND table_writer ${table} ${sheet} ${out}
    DEPENDS ${sheet} table_writer
    COMMENT "Writing table ${table}"
    VERBATIM)
  list(APPEND ASSET_OUTPUTS ${out})
endforeach()
