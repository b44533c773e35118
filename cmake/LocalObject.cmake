# One object of many, every symbol of it made local but the ones it exports and those of
# vague linkage (templates and inline functions, which a program may hold too: the linker
# keeps one copy of each and needs the others' names global to drop them).
#   cmake -DLINKER=ld -DNM=nm -DOBJCOPY=objcopy -DOBJECTS=a.o|b.o -DEXPORTS=names.txt
#         -DOUTPUT=out.o -P LocalObject.cmake
string(REPLACE "|" ";" objects "${OBJECTS}")
execute_process(COMMAND ${LINKER} -r -o ${OUTPUT}.whole ${objects} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${NM} --defined-only --extern-only ${OUTPUT}.whole
    OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
file(READ ${EXPORTS} keep)
string(REGEX MATCHALL "[^\n]+ [uVvWw] [^\n]+" vague "${symbols}")
foreach(line IN LISTS vague)
    string(REGEX REPLACE ".* [uVvWw] " "" name "${line}")
    string(APPEND keep "${name}\n")
endforeach()
file(WRITE ${OUTPUT}.keep "${keep}")
execute_process(COMMAND ${OBJCOPY} --keep-global-symbols=${OUTPUT}.keep ${OUTPUT}.whole ${OUTPUT}
    COMMAND_ERROR_IS_FATAL ANY)
