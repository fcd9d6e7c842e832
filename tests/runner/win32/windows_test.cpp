// The Windows parts of the runner's layer against the real Windows API (under Wine on Linux):
// the shell's splitter, the registry, COM, and the resources built into the executable.
#include <windows.h>

#include <objbase.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "runner/win32/com_apartment.h"
#include "runner/win32/command_line.h"
#include "runner/win32/theme.h"

namespace voltaro::win32 {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The program path is dropped even when it is quoted and contains spaces, and a quoted argument
// such as "Demo Auto" stays one argument. A backslash before a quote yields a literal quote
// character. Each argument is then converted to UTF-8.
TEST(CommandLineOnWindows, SplitsLikeTheShellAndConvertsToUtf8) {
  EXPECT_THAT(commandLineArguments(L"voltaro.exe"), IsEmpty());
  EXPECT_THAT(
      commandLineArguments(L"\"C:\\Program Files\\Voltaro\\voltaro.exe\" --route /FormLadeprogramm "
                           L"\"Demo Auto\" Stra\u00dfe \\\"quoted\\\""),
      ElementsAre("--route", "/FormLadeprogramm", "Demo Auto",
                  "Stra\xc3\x9f"
                  "e",
                  "\"quoted\""));
  // The array ends in 0 because the splitter reads up to the terminator. The lone high surrogate
  // empties only the argument it sits in, so "ok" survives after it, and "v", as the program path,
  // is dropped.
  const wchar_t broken[] = {L'v', L' ', L'a', wchar_t(0xD800), L' ', L'o', L'k', 0};
  EXPECT_THAT(commandLineArguments(broken), ElementsAre("", "ok"));
}

// A scratch key of the tests' own, removed afterwards, so a run on a real machine leaves the
// user's theme alone.
class RegistryTest : public ::testing::Test {
 protected:
  // The key sits one level below the tree that TearDown deletes, so the parent test key is removed
  // as well.
  static constexpr const wchar_t* kKey = L"Software\\Voltaro-tests\\Personalize";
  // This runs after every test body, including one that failed, so values written by set never
  // outlast a test.
  void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Voltaro-tests"); }

  // RegSetKeyValueW creates the key if it is missing. A failed ASSERT here returns only from this
  // helper, not from the calling test.
  void set(const wchar_t* name, DWORD type, const void* data, DWORD size) {
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kKey, name, type, data, size), ERROR_SUCCESS);
  }
};

TEST_F(RegistryTest, ReadsADwordAndNothingElse) {
  const DWORD dark = 0;
  const DWORD light = 1;
  set(L"Dark", REG_DWORD, &dark, sizeof(dark));
  set(L"Light", REG_DWORD, &light, sizeof(light));
  set(L"Text", REG_SZ, L"0", 2 * sizeof(wchar_t));
  // A value is returned only for REG_DWORD data. The string "0" gives no value even though it
  // reads as zero. A missing name and a missing key also both give no value.
  EXPECT_EQ(readDwordValue(HKEY_CURRENT_USER, kKey, L"Dark"), 0u);
  EXPECT_EQ(readDwordValue(HKEY_CURRENT_USER, kKey, L"Light"), 1u);
  EXPECT_EQ(readDwordValue(HKEY_CURRENT_USER, kKey, L"Text"), std::nullopt);
  EXPECT_EQ(readDwordValue(HKEY_CURRENT_USER, kKey, L"Missing"), std::nullopt);
  EXPECT_EQ(readDwordValue(HKEY_CURRENT_USER, L"Software\\Voltaro-tests\\None", L"Dark"),
            std::nullopt);
}

// The inner scope matters: the apartment's destructor must run before the second CoInitializeEx.
// Its S_OK then shows the destructor uninitialised COM. The refused call made inside the scope
// needs no matching CoUninitialize, because it did not succeed.
TEST(ComApartmentOnWindows, TheMainThreadIsASingleThreadedApartment) {
  {
    ComApartment apartment;
    ASSERT_TRUE(apartment.initialised());
    // Asking for the other model on the same thread is refused: the apartment is an STA.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
  }
  // Uninitialised again: the thread may now choose freely.
  const HRESULT again = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  EXPECT_EQ(again, S_OK);
  // CoUninitialize is called only after a successful initialisation, so the calls stay balanced.
  if (SUCCEEDED(again)) CoUninitialize();
}

// A resource of this executable as bytes.
std::string resource(LPCWSTR name, LPCWSTR type) {
  // A null module means the running executable itself. When the resource is not found, the result
  // is an empty string, which every later check then fails.
  HRSRC found = FindResourceW(nullptr, name, type);
  if (!found) return {};
  const void* data = LockResource(LoadResource(nullptr, found));
  // The size comes from SizeofResource, so the bytes are not cut at a zero byte.
  return std::string(static_cast<const char*>(data), SizeofResource(nullptr, found));
}

TEST(Resources, TheManifestAsksForPerMonitorScalingNoElevationAndWindows10) {
  const std::string manifest = resource(MAKEINTRESOURCEW(1), RT_MANIFEST);
  EXPECT_THAT(manifest, HasSubstr(">PerMonitorV2</dpiAwareness>"));
  EXPECT_THAT(manifest, HasSubstr("level=\"asInvoker\" uiAccess=\"false\""));
  EXPECT_THAT(manifest, HasSubstr("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"));
}

// Packing to 2 removes padding: a GroupEntry is 4 + 2 + 2 + 4 + 2 = 14 bytes and the header 6, so
// ten images need 146 bytes.
TEST(Resources, IconGroup101HoldsTheTenImages) {
#pragma pack(push, 2)
  struct GroupHeader {
    WORD reserved, type, count;
  };
  struct GroupEntry {
    BYTE width, height, colourCount, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
  };
#pragma pack(pop)
  const std::string group = resource(MAKEINTRESOURCEW(101), RT_GROUP_ICON);
  ASSERT_GE(group.size(), sizeof(GroupHeader));
  const auto* header = reinterpret_cast<const GroupHeader*>(group.data());
  ASSERT_EQ(header->count, 10);
  // The size must match exactly, so the group can hold neither more nor fewer entries than its
  // count says.
  ASSERT_EQ(group.size(), sizeof(GroupHeader) + 10 * sizeof(GroupEntry));
  const auto* entries = reinterpret_cast<const GroupEntry*>(header + 1);
  // A set ignores order and collapses duplicates, so matching ten expected pairs also means every
  // entry is distinct.
  std::set<std::pair<int, int>> images;  // size in pixels, bits per pixel
  for (int i = 0; i < 10; ++i) {
    // A stored width of 0 is counted as 256 pixels, since the width byte cannot hold 256 itself.
    images.emplace(entries[i].width == 0 ? 256 : entries[i].width, entries[i].bitCount);
  }
  const std::set<std::pair<int, int>> expected = {{256, 32}, {48, 4},  {48, 8}, {48, 32}, {32, 4},
                                                  {32, 8},   {32, 32}, {16, 4}, {16, 8},  {16, 32}};
  EXPECT_EQ(images, expected);
  // The images themselves load, as the window class and the shell load them.
  for (int size : {16, 32, 48, 256}) {
    // Each size is asked for explicitly, and each handle that loads is destroyed straight away.
    HANDLE icon = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101), IMAGE_ICON, size,
                             size, LR_DEFAULTCOLOR);
    EXPECT_NE(icon, nullptr) << size;
    if (icon) DestroyIcon(static_cast<HICON>(icon));
  }
}

// A string of the running executable's version block.
std::wstring versionString(const std::wstring& block, const std::wstring& name) {
  void* value = nullptr;
  UINT length = 0;
  // The path always uses this one fixed translation key, so a string stored under any other
  // translation is not found.
  const std::wstring path = L"\\StringFileInfo\\040904e4\\" + name;
  if (!VerQueryValueW(block.data(), path.c_str(), &value, &length) || length == 0) return {};
  // The reported length includes the terminator, so length - 1 drops it. A failed query or a zero
  // length gives an empty string.
  return std::wstring(static_cast<const wchar_t*>(value), length - 1);
}

TEST(Resources, TheVersionBlockCarriesVersionBuildNumberAndTheProgramsNames) {
  wchar_t file[MAX_PATH];
  ASSERT_NE(GetModuleFileNameW(nullptr, file, MAX_PATH), 0u);
  const DWORD size = GetFileVersionInfoSizeW(file, nullptr);
  ASSERT_NE(size, 0u);
  // The buffer is counted in wide characters, and adding one keeps an odd byte count from being
  // cut short.
  std::wstring block(size / sizeof(wchar_t) + 1, L'\0');
  ASSERT_TRUE(GetFileVersionInfoW(file, 0, size, block.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  // MAKELONG puts its second argument in the high word, so the expected value is 0x00010004.
  EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(4, 1));    // 1.4
  EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(176, 0));  // .0.176
  EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
  EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);

  // The strings use the form with "+build", while the fixed block holds the same build as its
  // fourth number.
  EXPECT_EQ(versionString(block, L"ProductVersion"), L"1.4.0+176");
  EXPECT_EQ(versionString(block, L"FileVersion"), L"1.4.0+176");
  EXPECT_EQ(versionString(block, L"ProductName"), L"voltaro");
  EXPECT_EQ(versionString(block, L"InternalName"), L"voltaro");
  EXPECT_EQ(versionString(block, L"FileDescription"), L"voltaro");
  EXPECT_EQ(versionString(block, L"OriginalFilename"), L"voltaro.exe");
  EXPECT_EQ(versionString(block, L"CompanyName"), L"Voltaro");
  EXPECT_THAT(versionString(block, L"LegalCopyright"), HasSubstr(L"Voltaro developers"));
}

}  // namespace
}  // namespace voltaro::win32
