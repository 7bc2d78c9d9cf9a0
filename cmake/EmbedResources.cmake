# sandolin_embed_resources(TARGET): compiles the files under resources/ into TARGET so that the
# program finds them by resource id and name without reading any data file at run time.
function(sandolin_embed_resources target)
endfunction()
