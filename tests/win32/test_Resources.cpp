/*
 * Checks the resources of the built programs against the values expected of them. The fixture maps
 * a program as data before each test and releases it afterwards; the derived fixture changes only
 * which file is mapped. Icons and manifests are read through that mapping, while version texts
 * come from a separate block read by path. Views into the mapping must not be used after TearDown.
 */
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <string_view>
#include <windows.h>

// What Dorvak.exe carries besides its code: its icon at the sizes Windows draws, its French
// version and its manifest.

namespace {

class DorvakResources : public ::testing::Test {
protected:
    void SetUp() override {
        module_ = LoadLibraryExW(Path(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(module_, nullptr) << GetLastError();
    }
    void TearDown() override { FreeLibrary(module_); }

    // An absent resource gives an empty view, so callers test for emptiness or size before reading
    // from it.
    [[nodiscard]] std::string_view Resource(const wchar_t* name, const wchar_t* type,
                                            WORD language) const {
        HRSRC found = FindResourceExW(module_, type, name, language);
        if (found == nullptr) {
            return {};
        }
        const auto* data = static_cast<const char*>(LockResource(LoadResource(module_, found)));
        return {data, SizeofResource(module_, found)};
    }

    // Virtual because SetUp calls it once the object is fully built, so a derived fixture's path
    // is the one loaded.
    [[nodiscard]] virtual const wchar_t* Path() const { return DORVAK_EXE; }

    HMODULE module_ = nullptr;
};

class RibkeyResources : public DorvakResources {
protected:
    [[nodiscard]] const wchar_t* Path() const override { return RIBKEY_EXE; }
};

constexpr WORD French = MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH);

std::string VersionBlock(const wchar_t* path) {
    const DWORD size = GetFileVersionInfoSizeW(path, nullptr);
    std::string block(size, '\0');
    // Failure gives an empty block, which VersionValue reports as "(absent)" so that a comparison
    // fails with a readable text.
    if (size == 0 || !GetFileVersionInfoW(path, 0, size, block.data())) {
        return {};
    }
    return block;
}

// A text of the version's French table.
std::wstring VersionValue(const std::string& block, const wchar_t* name) {
    void* text = nullptr;
    UINT length = 0;
    // 040C is the value of French above: sublanguage 1 shifted left by 10, plus 0C.
    const std::wstring query = std::wstring(L"\\StringFileInfo\\040C04B0\\") + name;
    if (block.empty() || !VerQueryValueW(block.data(), query.c_str(), &text, &length) ||
        length == 0) {
        return L"(absent)";
    }
    // The length counts the terminating null: "Dorvak" comes back as 7 and gives 6 characters. The
    // check for 0 above keeps the subtraction from wrapping.
    return {static_cast<const wchar_t*>(text), length - 1};
}

#pragma pack(push, 2)
// Mirrors the 14 bytes of an entry as stored in the resource. Without the packing to 2, the
// compiler would pad the struct to 16 and both the size check and the entry offsets would be off.
struct IconDirectoryEntry {
    BYTE width;
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bitsPerPixel;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

TEST_F(DorvakResources, MainIconInFrenchFrom16To256Pixels) {
    const std::string_view group = Resource(L"MAINICON", RT_GROUP_ICON, French);
    ASSERT_GE(group.size(), 6u);
    WORD count = 0;
    // The count is the third WORD of a 6-byte header. Copying it out avoids relying on the
    // alignment of the data.
    std::memcpy(&count, group.data() + 4, sizeof count);
    // Eight images make 6 + 8 * 14 = 118 bytes; this must hold before the loop reads the entries.
    ASSERT_EQ(group.size(), 6 + count * sizeof(IconDirectoryEntry));
    std::set<int> sizes;
    for (WORD i = 0; i < count; ++i) {
        IconDirectoryEntry entry{};
        std::memcpy(&entry, group.data() + 6 + i * sizeof entry, sizeof entry);
        EXPECT_EQ(entry.width, entry.height);
        EXPECT_EQ(entry.bitsPerPixel, 32);
        // A byte cannot hold 256, so that size is stored as 0.
        sizes.insert(entry.width == 0 ? 256 : entry.width);
    }
    EXPECT_EQ(sizes, (std::set<int>{16, 20, 24, 32, 40, 48, 64, 256}));
}

TEST_F(DorvakResources, VersionInFrench) {
    const std::string block = VersionBlock(DORVAK_EXE);
    const auto value = [&block](const wchar_t* name) { return VersionValue(block, name); };
    EXPECT_EQ(value(L"ProductName"), L"Dorvak");
    EXPECT_EQ(value(L"FileDescription"), L"Calcul des cl\u00e9s RIB");
    // The empty wide literal joins with the narrow version literal and makes the whole of it wide.
    EXPECT_EQ(value(L"ProductVersion"), L"" DORVAK_VERSION);
    EXPECT_EQ(value(L"FileVersion"), L"" DORVAK_VERSION);
    EXPECT_EQ(value(L"OriginalFilename"), L"Dorvak.exe");
    EXPECT_EQ(value(L"LegalCopyright"), L"\u00a9 2026 L'\u00e9quipe Dorvak, licence MIT");

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    // Each half of a DWORD holds one number: 00010002 and 00030000 read as 1.2.3. The fourth
    // number, the low word of the second, is not compared.
    const std::wstring numbers = std::to_wstring(HIWORD(fixed->dwProductVersionMS)) + L"." +
                                 std::to_wstring(LOWORD(fixed->dwProductVersionMS)) + L"." +
                                 std::to_wstring(HIWORD(fixed->dwProductVersionLS));
    EXPECT_EQ(numbers, L"" DORVAK_VERSION);
}

TEST_F(DorvakResources, ManifestAsksForThemedControlsPerMonitorScalingUtf8AndNoElevation) {
    const std::string_view manifest = Resource(MAKEINTRESOURCEW(1), RT_MANIFEST, French);
    ASSERT_FALSE(manifest.empty());
    // These are plain text searches, so the manifest's spelling and quotes count. The > and <
    // around a value make it match an element's whole content.
    for (const char* needed :
         {"Microsoft.Windows.Common-Controls", "version=\"6.0.0.0\"", ">PerMonitorV2<", ">UTF-8<",
          "level=\"asInvoker\"", "version=\"" DORVAK_VERSION ".0\""}) {
        EXPECT_NE(manifest.find(needed), std::string_view::npos) << needed;
    }
}

// ribkey.exe carries the same version, and no window's manifest.
TEST_F(RibkeyResources, SameVersionAndNoManifest) {
    const std::string block = VersionBlock(RIBKEY_EXE);
    EXPECT_EQ(VersionValue(block, L"ProductVersion"), L"" DORVAK_VERSION);
    EXPECT_EQ(VersionValue(block, L"OriginalFilename"), L"ribkey.exe");
    EXPECT_TRUE(Resource(MAKEINTRESOURCEW(1), RT_MANIFEST, French).empty());
}

} // namespace
