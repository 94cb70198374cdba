# Compiles every file of `dir` into `target` as a brotli-compressed shell::AssetTable returned by `function`.
# Extra arguments are targets that produce the folder.
function(shell_embed_assets target dir function)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}-assets.cpp)
  add_custom_target(${target}-assets
    COMMAND shell-embed-assets ${dir} ${out} ${function}
    BYPRODUCTS ${out}
    COMMENT "Embedding ${dir}"
    VERBATIM)
  add_dependencies(${target}-assets shell-embed-assets ${ARGN})
  target_sources(${target} PRIVATE ${out})
  add_dependencies(${target} ${target}-assets)
endfunction()
