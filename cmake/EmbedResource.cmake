# cmake -DNAME=... -DINPUT=... -DOUTPUT=... -P EmbedResource.cmake: writes a C++ source that
# holds the bytes of INPUT as the form resource NAME, as a Windows program carries its
# resources, so that every platform builds its windows from the same file.
file(READ "${INPUT}" bytes HEX)
string(REGEX REPLACE "(..)" "'\\\\x\\1'," bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp" "// Made from ${INPUT} by EmbedResource.cmake.
#include \"Forms.h\"

namespace {
constexpr char resource[] = {${bytes}};
} // namespace

std::string_view FormResource(std::string_view name) {
    if (name != \"${NAME}\") {
        throw EFormDescriptionError(\"Description de fiche illisible : pas de ressource « \" +
                                    std::string(name) + \" »\");
    }
    return {resource, sizeof resource};
}
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
