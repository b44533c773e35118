/*
 * Reads a program's version block into a buffer, takes the first language and code page pair it
 * lists to build the path of each string, then maps the file as data to print manifest resource 1.
 * A file without version information ends with 1 before its manifest is looked for. A missing
 * string or manifest is passed over and still ends with 0.
 */
#include <cstdio>
#include <string>
#include <vector>
#include <windows.h>

// Prints what a Windows program file says of itself, as its properties show it: the strings
// of its version information, then its manifest.
//   ShowResources.exe program.exe

namespace {

std::string Utf8(const wchar_t* text, std::size_t length) {
    // One UTF-16 unit gives at most three UTF-8 bytes, so the buffer holds any conversion; the
    // resize then cuts it to the bytes written.
    std::string result(length * 3 + 1, '\0');
    result.resize(static_cast<std::size_t>(
        WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), result.data(),
                            static_cast<int>(result.size()), nullptr, nullptr)));
    return result;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fputs("usage : ShowResources.exe programme.exe\n", stderr);
        return 2;
    }
    DWORD ignored = 0;
    std::vector<char> data(GetFileVersionInfoSizeW(argv[1], &ignored));
    if (data.empty() ||
        !GetFileVersionInfoW(argv[1], 0, static_cast<DWORD>(data.size()), data.data())) {
        std::puts("no version information");
        return 1;
    }
    struct Translation {
        WORD language;
        WORD codePage;
    }* translations = nullptr;
    UINT size = 0;
    // The pointers this call and the later one return lie inside data, which must outlive them.
    if (VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation",
                       reinterpret_cast<void**>(&translations), &size) &&
        size >= sizeof(Translation)) {
        std::printf("Translation: %04x %04x\n", translations->language, translations->codePage);
        for (const wchar_t* name : {L"ProductName", L"ProductVersion", L"FileVersion",
                                    L"CompanyName", L"FileDescription", L"LegalCopyright"}) {
            wchar_t path[128];
            // The pair 040c, 04b0 gives \StringFileInfo\040c04b0\ProductName.
            swprintf(path, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translations->language,
                     translations->codePage, name);
            wchar_t* value = nullptr;
            UINT length = 0;
            if (VerQueryValueW(data.data(), path, reinterpret_cast<void**>(&value), &length)) {
                std::printf("%s: %s\n", Utf8(name, wcslen(name)).c_str(),
                            Utf8(value, wcslen(value)).c_str());
            }
        }
    }
    HMODULE module = LoadLibraryExW(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HRSRC manifest =
        module != nullptr ? FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST) : nullptr;
    if (manifest != nullptr) {
        const auto* text = static_cast<const char*>(LockResource(LoadResource(module, manifest)));
        // A resource has no terminating null, so its size bounds the print.
        std::printf("%.*s\n", static_cast<int>(SizeofResource(module, manifest)), text);
    }
    return 0;
}
