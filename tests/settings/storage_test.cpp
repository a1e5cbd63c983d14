// SPDX-FileCopyrightText: 2026 The Quillaro developers
// SPDX-License-Identifier: MIT
#include "settings/storage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "settings/atomic_file.h"
#include "settings/file_read.h"
#include "settings/path_text.h"
#include "settings/profile.h"
#include "settings/save_notice.h"

// A file name as the file system holds it, spelled by the compiler rather than by the
// program's own conversion: UTF-16 on Windows, UTF-8 bytes elsewhere.
#ifdef _WIN32
#define NATIVE_NAME(literal) L"" literal
#else
// Path strings hold char here, so the literal already is the native name. On Windows the empty L""
// in front turns the joined literal into a wide one.
#define NATIVE_NAME(literal) literal
#endif

namespace quillaro {
namespace {

namespace fs = std::filesystem;

// Shift-JIS bytes of "ソフト"; the first trail byte is 0x5C, the value of '\'.
constexpr std::string_view kSjisSoft = "\x83\x5C\x83\x74\x83\x67";

#ifdef _WIN32
// A constant rather than more #ifdef blocks, so that the branches for both kinds of system are
// compiled wherever the tests are built.
constexpr bool kOnWindows = true;
#else
constexpr bool kOnWindows = false;
#endif

// Test names are UTF-8, but building a path from a narrow string on Windows reads it in the
// system's code page. Names with characters beyond ASCII therefore have to come through here.
fs::path P(std::string_view utf8) {
  return Utf8ToPath(utf8);
}

// The names in a folder exactly as the file system lists them.
std::vector<fs::path::string_type> NativeNames(const fs::path& folder) {
  std::vector<fs::path::string_type> names;
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
    names.push_back(e.path().filename().native());
  }
  // A directory_iterator lists entries in no specified order, so the names are sorted before tests
  // compare them.
  std::sort(names.begin(), names.end());
  return names;
}

// Gives each test a fresh SettingsStore and a Storage that loads into it and saves from it. Tests
// lay out files with Write, call the Storage, then compare the store's memory, the exact bytes
// from Read and the names from Tree.
class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    root_ = fs::temp_directory_path() / ("quillaro-settings-test-" + std::to_string(rd()));
    fs::create_directories(root_);
    dir_ = root_ / P("config");  // created by the first save
    storage_ = std::make_unique<Storage>(settings_, dir_);
  }

  void TearDown() override {
    std::error_code ec;
    // A test may have taken away write permission, and remove_all cannot delete entries from a
    // folder that lacks it. Folders that were never created only set ec, which is ignored.
    for (const fs::path& p : {root_, dir_, Folder()}) {
      fs::permissions(p, fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(root_, ec);
  }

  fs::path Folder() const { return dir_ / P("ButtonSetting"); }

  static void Write(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    // Binary mode keeps "\n" and "\r\n" as given on Windows too; the tests compare files byte for
    // byte. The stream closes with the statement, so the text is on disk when Write returns.
    std::ofstream(path, std::ios::binary) << text;
  }

  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Every name under a folder, recursively, relative to it.
  static std::vector<std::string> Tree(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that does not exist sets ec, and the loop then ends before its first step, giving
    // an empty list instead of an exception.
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      std::string name = PathToUtf8(fs::relative(it->path(), folder));
      // Only Windows separates folders with a backslash. Elsewhere it can be part of a name and
      // must stay as it is.
      if (kOnWindows) std::replace(name.begin(), name.end(), '\\', '/');
      names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // What a load puts in a record whose keys are missing from the file. m_eFunctionButton is set
  // here because a load falls back to FUNC_SCROLL_DOWN, stored as 0, and not to the value a new
  // CPadButton starts with.
  static CPadButton ReadDefaultButton() {
    CPadButton b;
    b.m_eFunctionButton = FUNC_SCROLL_DOWN;
    return b;
  }

  static PadButtonArray ReadDefaults() {
    PadButtonArray buttons;
    buttons.fill(ReadDefaultButton());
    return buttons;
  }

  std::string LastFavourite() const {
    return ProfileFile::Load(dir_ / P("Quillaro.ini"))
        .GetProfileString("ButtonSetting", "m_strLastFavourite", "<none>");
  }

  fs::path root_;
  fs::path dir_;
  // Declared before storage_ and so destroyed after it, since the Storage works on this very
  // object.
  SettingsStore settings_;
  std::unique_ptr<Storage> storage_;
};

TEST_F(StorageTest, FirstStartCreatesTheDefaultFavourite) {
  CPadButton edited;
  edited.m_eButtonType = BUTTON_MOUSE;
  settings_.SetPadButton(0, edited);  // the construction defaults are not what is loaded

  // With neither a global file nor a favourite on disk, this one call picks the name, replaces the
  // edited button with the read defaults and writes both files.
  storage_->LoadLastFavourite();

  EXPECT_EQ(settings_.Favourite(), "新規設定");
  EXPECT_EQ(settings_.PadButtons(), ReadDefaults());
  EXPECT_EQ(LastFavourite(), "新規設定");
  const ProfileFile file = ProfileFile::Load(Folder() / P("新規設定.ini"));
  for (int i = 0; i < kPadButtonCount; ++i) {
    const std::string section = "PadButton" + std::to_string(i);
    // The fallback -1 differs from each expected value, so a key that was not written fails the
    // check instead of passing by its default.
    EXPECT_EQ(file.GetProfileInt(section, "m_eScrollSetting", -1), 1);
    EXPECT_EQ(file.GetProfileInt(section, "m_eFunctionButton", -1), 0);
    EXPECT_EQ(file.GetProfileInt(section, "m_iRFSpeed", -1), 1);
  }
  EXPECT_EQ(Tree(dir_), (std::vector<std::string>{"ButtonSetting", "ButtonSetting/新規設定.ini",
                                                  "Quillaro.ini"}));
}

TEST_F(StorageTest, MissingFavouriteLoadsReadDefaultsAndReportsIt) {
  settings_.SetFavourite("absent");
  // False loads and true saves. A load that finds no file returns false but still fills memory
  // with the read defaults, so buttons of the previous favourite do not linger.
  EXPECT_FALSE(storage_->SerializeFavourite(false));
  EXPECT_EQ(settings_.PadButtons(), ReadDefaults());
  EXPECT_TRUE(storage_->SerializeFavourite(true));
  EXPECT_TRUE(storage_->SerializeFavourite(false));
  EXPECT_EQ(settings_.PadButtons(), ReadDefaults());
}

// A program that has nothing to say never makes its notice stream.
TEST_F(StorageTest, NoticeStreamGivenAsAFunctionIsMadeOnlyForANotice) {
  // These are static because the function below is a plain pointer and its lambda can capture
  // nothing. The count is reset by hand, as a static keeps its value if the test runs again in the
  // same process.
  static int made = 0;
  static std::ostringstream* notices = nullptr;
  made = 0;
  std::ostringstream stream;
  notices = &stream;
  storage_->SetNotices(NoticeStream(+[]() -> std::ostream& {
    ++made;
    return *notices;
  }));

  storage_->LoadLastFavourite();  // the first start: every file missing, then written
  storage_->LoadLastFavourite();  // and read
  EXPECT_EQ(made, 0);

  // One byte above the size limit, so the file exists but is refused. That gives a notice, while
  // the missing files of the first start gave none.
  Write(dir_ / P("Quillaro.ini"), std::string(kMaxSettingsFileBytes + 1, ';'));
  storage_->LoadLastFavourite();
  EXPECT_GE(made, 1);
  EXPECT_NE(stream.str().find("cannot read the settings file"), std::string::npos);
  // The static pointer outlives this test, but the stream it points to does not.
  notices = nullptr;
}

TEST_F(StorageTest, PartialFavouriteFileLoadsWithDefaultsForTheRest) {
  // Two of the sections are present, and neither is complete. Each missing key takes its own
  // default: button 3 gets its type and mouse button from the file and the rest from ReadDefaults.
  Write(Folder() / P("part.ini"),
        "[PadButton3]\nm_eButtonType=1\nm_eMouseButton=2\n[PadButton31]\nm_iRFSpeed=0\n");
  settings_.SetFavourite("part");
  EXPECT_TRUE(storage_->SerializeFavourite(false));
  PadButtonArray expected = ReadDefaults();
  expected[3].m_eButtonType = BUTTON_MOUSE;
  expected[3].m_eMouseButton = MOUSE_MIDDLE;
  expected[31].SetRFSpeed(0);
  EXPECT_EQ(settings_.PadButtons(), expected);
}

TEST_F(StorageTest, UniqueNamesFillTheFirstGap) {
  struct Case {
    std::vector<std::string> existing;
    std::string expected;
  };
  const std::string sjisDefault = "\x90\x56\x8B\x4B\x90\xDD\x92\xE8";
  // The plain name stands for number 1 and the count goes on with 2. With the plain name and 3
  // taken, 2 is the first gap; a file ending in 1 blocks nothing, and neither does another
  // extension. Case in ".INI" makes no difference.
  std::vector<Case> cases = {
      {{}, "新規設定"},
      {{"新規設定.ini", "新規設定3.ini"}, "新規設定2"},
      {{"新規設定.ini", "新規設定2.ini"}, "新規設定3"},
      {{"新規設定2.ini"}, "新規設定"},
      {{"新規設定.INI", "新規設定2.Ini"}, "新規設定3"},
      {{"新規設定.ini/"}, "新規設定2"},  // a sub-folder takes the name too
      {{"新規設定.txt", "新規設定1.ini"}, "新規設定"},
  };
  // Windows names files in UTF-16: there a file copied from a Japanese machine carries
  // its characters, and raw Shift-JIS bytes cannot name a file.
  if (!kOnWindows) cases.push_back({{sjisDefault + ".ini"}, "新規設定2"});
  for (const Case& c : cases) {
    // The folder is emptied for each case, since names left from the one before would shift the
    // first gap.
    fs::remove_all(Folder());
    fs::create_directories(Folder());
    for (const std::string& name : c.existing) {
      // A trailing slash in the table asks for a folder instead of a file.
      if (name.ends_with('/')) {
        fs::create_directory(Folder() / P(name.substr(0, name.size() - 1)));
      } else {
        Write(Folder() / P(name), "");
      }
    }
    EXPECT_EQ(storage_->MakeUniqueFavouriteName(), c.expected)
        << ::testing::PrintToString(c.existing);
  }
}

TEST_F(StorageTest, RememberedNameWhoseFileIsGoneGivesANewDefaultFavourite) {
  Write(dir_ / P("Quillaro.ini"), "[ButtonSetting]\nm_strLastFavourite=Removed\n");
  Write(Folder() / P("新規設定.ini"), "[PadButton0]\nm_eButtonType=3\n");
  // The file for "Removed" does not exist, so a new favourite is made. It does not take over the
  // existing 新規設定, whose m_eButtonType=3 must not show up in memory, but gets the next free name,
  // ending in 2.
  storage_->LoadLastFavourite();
  EXPECT_EQ(settings_.Favourite(), "新規設定2");
  EXPECT_EQ(settings_.PadButtons(), ReadDefaults());
  EXPECT_EQ(LastFavourite(), "新規設定2");
  EXPECT_TRUE(fs::exists(Folder() / P("新規設定2.ini")));
  EXPECT_FALSE(fs::exists(Folder() / P("Removed.ini")));
}

TEST_F(StorageTest, RememberedFavouriteLoadsWithoutRewritingTheGlobalFile) {
  // The comment line and the spaces around the value would not survive a rewrite from memory, so
  // the byte comparison at the end detects one. The name is read without those spaces, as
  // "Racing".
  const std::string global = "; mine\n[ButtonSetting]\nm_strLastFavourite = Racing \n";
  Write(dir_ / P("Quillaro.ini"), global);
  Write(Folder() / P("Racing.ini"), "[PadButton7]\nm_eButtonType=2\nm_nKeyboardVKey=13\n");
  storage_->LoadLastFavourite();
  EXPECT_EQ(settings_.Favourite(), "Racing");
  EXPECT_EQ(settings_.PadButton(7).m_nKeyboardVKey, 13);
  EXPECT_EQ(Read(dir_ / P("Quillaro.ini")), global);
}

TEST_F(StorageTest, CopyingSavesMemoryUnderTheNewNameAndLeavesTheOldFile) {
  const std::string original = "[PadButton0]\nm_eButtonType=1\n";
  Write(Folder() / P("Base.ini"), original);
  storage_->SetCurrentFavourite("Base");
  ASSERT_TRUE(storage_->SerializeFavourite(false));
  CPadButton changed = settings_.PadButton(4);
  changed.m_eButtonType = BUTTON_FUNCTION;
  settings_.SetPadButton(4, changed);  // not saved under the old name

  storage_->SaveFavouriteAs("Base copy");

  EXPECT_EQ(settings_.Favourite(), "Base copy");
  EXPECT_EQ(LastFavourite(), "Base copy");
  EXPECT_EQ(Read(Folder() / P("Base.ini")), original);
  const PadButtonArray inMemory = settings_.PadButtons();
  // Memory is overwritten before the load, so the match with inMemory can only come from the file
  // of the copy.
  settings_.SetPadButtons(PadButtonArray{});
  ASSERT_TRUE(storage_->SerializeFavourite(false));
  EXPECT_EQ(settings_.PadButtons(), inMemory);
  EXPECT_EQ(settings_.PadButton(0).m_eButtonType, BUTTON_MOUSE);
}

TEST_F(StorageTest, ListingOrderAndAcceptance) {
  std::vector<std::string> names = {"b.ini",     "A.ini", "a b.ini", "x.y.ini",  "UPPER.INI",
                                    "notes.txt", "ini",   ".ini",    "x.ini.bak"};
  if (kOnWindows) {
    names.push_back("ソフト.ini");  // a Japanese machine's name, in UTF-16
  } else {
    names.push_back("back\\slash.ini");  // on Windows '\\' separates folders
    names.push_back(std::string(kSjisSoft) + ".ini");
  }
  for (const std::string& name : names) Write(Folder() / P(name), "");
  fs::create_directories(Folder() / P("dir.ini"));
  // Whole file names are compared, ignoring ASCII case, not the names shown. "a b.ini" precedes
  // "A.ini" because a space (0x20) sorts before a dot (0x2E); without the extension "A" would come
  // first. The folder dir.ini is listed like a file, while ".ini" has no name left and a name with
  // a backslash is not accepted.
  EXPECT_EQ(storage_->ListFavourites(),
            (std::vector<std::string>{"a b", "A", "b", "dir", "UPPER", "x.y", "ソフト"}));
}

TEST_F(StorageTest, MissingFolderListsEmpty) {
  EXPECT_TRUE(storage_->ListFavourites().empty());
  // A plain file in the folder's place gives an empty list as well, not an exception.
  Write(dir_ / P("ButtonSetting"), "not a folder");
  EXPECT_TRUE(storage_->ListFavourites().empty());
}

TEST_F(StorageTest, FileNamesIgnoreAsciiCase) {
  Write(Folder() / P("MyPad.INI"), "; kept\n[PadButton1]\nm_eButtonType=1\n");
  EXPECT_TRUE(storage_->FavouriteExists("mypad"));
  EXPECT_TRUE(storage_->FavouriteExists("MYPAD"));
  EXPECT_FALSE(storage_->FavouriteExists("mypad2"));

  storage_->SetCurrentFavourite("mypad");
  EXPECT_TRUE(storage_->SerializeFavourite(false));
  EXPECT_EQ(settings_.PadButton(1).m_eButtonType, BUTTON_MOUSE);
  // The save finds MyPad.INI under the name "mypad" and writes into it. Creating mypad.ini instead
  // would leave two files for one favourite wherever file names respect case. Keys and sections
  // that were missing are added behind the existing text.
  storage_->SerializeFavourite(true);
  EXPECT_EQ(Tree(Folder()), std::vector<std::string>{"MyPad.INI"});
  EXPECT_TRUE(
      Read(Folder() / P("MyPad.INI")).starts_with("; kept\n[PadButton1]\nm_eButtonType=1\n"));

  storage_->DeleteFavouriteFile("MYPAD");
  EXPECT_TRUE(Tree(Folder()).empty());
  EXPECT_EQ(settings_.Favourite(), "mypad");  // deleting changes no current favourite
}

TEST_F(StorageTest, ExactSpellingWinsOverOtherCases) {
  if (kOnWindows) GTEST_SKIP() << "Windows keeps no a.ini beside A.ini: its file names ignore case";
  Write(Folder() / P("a.ini"), "[PadButton0]\nm_eButtonType=1\n");
  Write(Folder() / P("A.ini"), "[PadButton0]\nm_eButtonType=2\n");
  // Both files match "A" when case is ignored, so the result must not depend on which one the
  // folder lists first. Type 2 can only come from A.ini and type 1 only from a.ini.
  settings_.SetFavourite("A");
  storage_->SerializeFavourite(false);
  EXPECT_EQ(settings_.PadButton(0).m_eButtonType, BUTTON_KEYBOARD);
  settings_.SetFavourite("a");
  storage_->SerializeFavourite(false);
  EXPECT_EQ(settings_.PadButton(0).m_eButtonType, BUTTON_MOUSE);
}

TEST_F(StorageTest, DeletingNeverRemovesAFolder) {
  // The folder is empty, so a bare fs::remove would delete it. Its name is one that ListFavourites
  // returns, which means a caller can well ask for its deletion.
  fs::create_directories(Folder() / P("dir.ini"));
  storage_->DeleteFavouriteFile("dir");
  EXPECT_TRUE(fs::is_directory(Folder() / P("dir.ini")));
  storage_->DeleteFavouriteFile("absent");  // no effect, no error
}

TEST_F(StorageTest, ShiftJisNamesFromAnotherMachineLoadAndSaveInPlace) {
  // Copied to Linux, the file name keeps its Shift-JIS bytes; on Windows it is the
  // characters. The value in the global file is Shift-JIS on both.
  const std::string sjisFile = kOnWindows ? "ソフト.ini" : std::string(kSjisSoft) + ".ini";
  Write(dir_ / P("Quillaro.ini"),
        "[ButtonSetting]\r\nm_strLastFavourite=" + std::string(kSjisSoft) + "\r\n");
  const std::string comment = "; \x83\x81\x83\x82\r\n";  // "メモ" in Shift-JIS
  Write(Folder() / P(sjisFile),
        comment + "[PadButton0]\r\nm_eButtonType=2\r\nm_nKeyboardVKey=65\r\n");

  // The remembered value has to become characters before it is checked as a file name. Its raw
  // bytes contain 0x5C, and a name with a real backslash is refused.
  storage_->LoadLastFavourite();
  EXPECT_EQ(settings_.Favourite(), "ソフト");
  EXPECT_EQ(settings_.PadButton(0).m_nKeyboardVKey, 65);
  EXPECT_EQ(storage_->ListFavourites(), std::vector<std::string>{"ソフト"});

  // The favourite's name is UTF-8 in memory, yet the save must go to the file it was loaded from,
  // under that file's own bytes. Otherwise a second file with the same visible name would appear
  // beside it.
  storage_->SerializeFavourite(true);
  EXPECT_EQ(Tree(Folder()), std::vector<std::string>{sjisFile});
  EXPECT_TRUE(Read(Folder() / P(sjisFile)).starts_with(comment));
}

// The names on disk are checked as the file system lists them, not through the program's
// own conversion (which could turn a name into mojibake and back unnoticed).
TEST_F(StorageTest, NamesReachTheDiskAsTheirCharacters) {
  storage_->LoadLastFavourite();
  // The load before this created the default favourite, so four files are expected. Each save also
  // makes its name the current one, which leaves the last of the three as the remembered
  // favourite.
  for (const char* name : {"ソフト表", "Äpfel", "😀 smile"}) storage_->SaveFavouriteAs(name);
  EXPECT_EQ(NativeNames(dir_), (std::vector<fs::path::string_type>{NATIVE_NAME("ButtonSetting"),
                                                                   NATIVE_NAME("Quillaro.ini")}));
  std::vector<fs::path::string_type> expected = {
      NATIVE_NAME("Äpfel.ini"), NATIVE_NAME("ソフト表.ini"), NATIVE_NAME("新規設定.ini"),
      NATIVE_NAME("😀 smile.ini")};
  // Sorted by native units just as NativeNames does, so the two lists can be compared directly.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(NativeNames(Folder()), expected);
  EXPECT_EQ(storage_->ListFavourites(),
            (std::vector<std::string>{"Äpfel", "ソフト表", "新規設定", "😀 smile"}));
  EXPECT_EQ(LastFavourite(), "😀 smile");
  for (const char* name : {"ソフト表", "äPFEL", "😀 smile"}) {
    EXPECT_EQ(storage_->FavouriteExists(name), std::string_view(name) != "äPFEL" || kOnWindows)
        << name;  // only Windows folds letters beyond ASCII
  }
}

// Builds a favourite file as a person might edit it: comments, odd spacing and case,
// unknown keys and sections, CRLF line endings.
std::string HandEditedFavourite() {
  std::string text = "; my favourite\r\n[Notes]\r\nauthor=me\r\n\r\n";
  // Every section holds all the keys that a save writes, so saving has nothing to add and a
  // difference in the file can only be a changed value.
  for (int i = 0; i < kPadButtonCount; ++i) {
    text += "[PadButton" + std::to_string(i) + "]\r\n";
    text += "; button " + std::to_string(i) + "\r\n";
    text += i == 5 ? "M_EBUTTONTYPE = 0\r\n" : "m_eButtonType=0\r\n";
    text += "m_eMouseButton=0\r\nm_eScrollSetting=1\r\nm_eFunctionButton=0\r\n";
    text += "m_nKeyboardVKey=0\r\nm_nKeyboardLParam=0\r\n";
    // Any nonzero number reads as true, but true is written as 1. Button 7's line therefore
    // changes from 5 to 1 on a save although its setting did not.
    text += i == 7 ? "m_bRF=5\r\n" : "m_bRF=0\r\n";
    text += "m_bReverse=0\r\nm_iRFSpeed=1\r\nm_iRFWaitTime=0\r\nextra=keep me\r\n\r\n";
  }
  return text;
}

TEST_F(StorageTest, HandEditedFavouriteSurvivesASaveExceptForTheWrittenValues) {
  const std::string original = HandEditedFavourite();
  Write(Folder() / P("Mine.ini"), original);
  settings_.SetFavourite("Mine");
  ASSERT_TRUE(storage_->SerializeFavourite(false));
  EXPECT_TRUE(settings_.PadButton(7).m_bRF);
  CPadButton b = settings_.PadButton(5);
  b.m_eButtonType = BUTTON_MOUSE;
  settings_.SetPadButton(5, b);

  storage_->SerializeFavourite(true);

  std::string expected = original;
  // Only the value is replaced; the key keeps its odd case and spacing. 17 and 7 are the lengths
  // of the texts searched for, so nothing around them moves.
  expected.replace(expected.find("M_EBUTTONTYPE = 0"), 17, "M_EBUTTONTYPE = 1");
  expected.replace(expected.find("m_bRF=5"), 7, "m_bRF=1");
  EXPECT_EQ(Read(Folder() / P("Mine.ini")), expected);
}

TEST_F(StorageTest, HandEditedGlobalFileSurvivesAStickSave) {
  const std::string original =
      "[PropsheetMain]\niLastActivePage=2\n; stick below\n[CStickOption/Stick]\n"
      "m_eMode=0\nm_iDRel_ButtonS=-1\nfuture=1\n[ButtonSetting]\nm_strLastFavourite=X\n";
  Write(dir_ / P("Quillaro.ini"), original);
  // Keys present in the file win, such as -1 for m_iDRel_ButtonS, and the missing ones get their
  // defaults, such as 825 for m_iDRel_Speed.
  storage_->SerializeStickOption(false);
  const CStickOption loaded = settings_.StickOption();
  EXPECT_EQ(loaded.m_eMode, STICK_ANALOG_RELATIVE);
  EXPECT_EQ(loaded.m_iDRel_ButtonS, -1);
  EXPECT_EQ(loaded.m_iDRel_Speed, 825);
  EXPECT_EQ(storage_->LoadLastActivePage(), 2);

  storage_->SerializeStickOption(true);
  // Keys already there stay in place. Missing ones go to the end of their own section, behind the
  // unknown key future and before the next heading, and a section that did not exist is added at
  // the end of the file.
  EXPECT_EQ(Read(dir_ / P("Quillaro.ini")),
            "[PropsheetMain]\niLastActivePage=2\n; stick below\n[CStickOption/Stick]\n"
            "m_eMode=0\nm_iDRel_ButtonS=-1\nfuture=1\n"
            "m_ptAAbs_TopLeftX=-900\nm_ptAAbs_TopLeftY=-900\nm_iDRel_Speed=825\n"
            "m_iDRel_SpeedS=100\nm_iDRel_SpeedT=3000\nm_iDRel_ButtonT=7\n"
            "m_iARel_StillRegion=195\nm_iARel_Speed=1000\nm_iARel_SpeedS=100\n"
            "m_iARel_SpeedT=5000\nm_iARel_ButtonS=6\nm_iARel_ButtonT=7\n"
            "[ButtonSetting]\nm_strLastFavourite=X\n[CStickOption]\niSaveVersion=1\n");
  // Memory is set back to a newly constructed record first, so the comparison depends on what the
  // file gives.
  settings_.SetStickOption(CStickOption{});
  storage_->SerializeStickOption(false);
  EXPECT_EQ(settings_.StickOption(), loaded);
}

TEST_F(StorageTest, VersionMarkerAndLastPage) {
  // Without any file the version reads as 1 and the page as 0.
  EXPECT_EQ(storage_->SerializeAppVersion(false), 1);
  EXPECT_EQ(storage_->LoadLastActivePage(), 0);
  storage_->SaveLastActivePage(1);
  EXPECT_EQ(storage_->SerializeAppVersion(true), 1);
  // New sections stand in the order they were first written: the page was saved before the
  // version.
  EXPECT_EQ(Read(dir_ / P("Quillaro.ini")),
            "[PropsheetMain]\niLastActivePage=1\n[App]\niSaveVersion=1\n");
  EXPECT_EQ(storage_->LoadLastActivePage(), 1);
}

// Saves everything the store can save after changing memory; returns what memory held.
SettingsStore::Snapshot ChangeAndSaveEverything(SettingsStore& settings, Storage& storage) {
  CStickOption stick = settings.StickOption();
  stick.m_iDRel_Speed = 1234;
  settings.SetStickOption(stick);
  CPadButton b = settings.PadButton(9);
  b.m_eButtonType = BUTTON_FUNCTION;
  settings.SetPadButton(9, b);
  storage.SerializeStickOption(true);
  storage.SerializeFavourite(true);
  storage.SaveLastActivePage(2);
  storage.SerializeAppVersion(true);
  storage.SaveFavouriteAs("Another");
  storage.CreateNewFavourite();
  // Taken after all the saves, so the caller compares with memory as the last call left it and not
  // with the values set at the top.
  return settings.TakeSnapshot();
}

// A change of a record is one call: it is in the store, which the engine reads, and in the
// file, which the next start reads, when the call returns.
TEST_F(StorageTest, ARecordChangedThroughTheStorageIsStoredAndSaved) {
  storage_->LoadAtStartUp();
  CStickOption stick = settings_.StickOption();
  stick.m_eMode = STICK_KEYBOARD;
  stick.m_iARel_ButtonS = -1;
  storage_->SetStickOption(stick);
  CPadButton button;
  button.m_eButtonType = BUTTON_KEYBOARD;
  button.m_nKeyboardVKey = 0x41;
  storage_->SetPadButton(31, button);
  storage_->SetPadButton(32, CPadButton{});  // no such button: nothing changes
  storage_->SetPadButton(-1, CPadButton{});
  EXPECT_EQ(settings_.StickOption(), stick);
  EXPECT_EQ(settings_.PadButton(31), button);

  SettingsStore next;
  Storage reader(next, dir_);
  reader.LoadAtStartUp();
  EXPECT_EQ(next.StickOption(), stick);
  PadButtonArray expected = ReadDefaults();
  expected[31] = button;
  EXPECT_EQ(next.PadButtons(), expected);
}

TEST_F(StorageTest, ReadOnlyFilesStayAsTheyWereAndMemoryKeepsItsValues) {
  storage_->LoadLastFavourite();
  storage_->SerializeStickOption(true);
  const std::string global = Read(dir_ / P("Quillaro.ini"));
  const std::string favourite = Read(Folder() / P("新規設定.ini"));
  fs::permissions(dir_ / P("Quillaro.ini"), fs::perms::owner_read | fs::perms::group_read);
  fs::permissions(Folder() / P("新規設定.ini"), fs::perms::owner_read);

  CPadButton b = settings_.PadButton(9);
  b.m_eButtonType = BUTTON_FUNCTION;
  storage_->SetPadButton(9, b);
  CStickOption stick = settings_.StickOption();
  stick.m_iDRel_Speed = 1234;
  storage_->SetStickOption(stick);
  storage_->SetCurrentFavourite("other");

  EXPECT_EQ(Read(dir_ / P("Quillaro.ini")), global);
  EXPECT_EQ(Read(Folder() / P("新規設定.ini")), favourite);
  EXPECT_EQ(settings_.PadButton(9), b);
  EXPECT_EQ(settings_.StickOption(), stick);
  EXPECT_EQ(settings_.Favourite(), "other");
  EXPECT_EQ(Tree(dir_), (std::vector<std::string>{"ButtonSetting", "ButtonSetting/新規設定.ini",
                                                  "Quillaro.ini"}));  // no temporary files
}

TEST_F(StorageTest, ReadOnlyFolderKeepsFilesAndMemoryAsTheyWere) {
  storage_->LoadLastFavourite();
  const std::vector<std::string> before = Tree(dir_);
  const std::string global = Read(dir_ / P("Quillaro.ini"));
  const std::string favourite = Read(Folder() / P("新規設定.ini"));
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec;
  fs::permissions(Folder(), readOnly);
  fs::permissions(dir_, readOnly);
  if (std::ofstream(dir_ / P("probe"))) {
    fs::remove(dir_ / P("probe"));
    GTEST_SKIP() << (kOnWindows ? "Windows folders have no read-only permission"
                                : "this user may write into read-only folders");
  }

  const SettingsStore::Snapshot memory = ChangeAndSaveEverything(settings_, *storage_);

  EXPECT_EQ(settings_.TakeSnapshot().stickOption, memory.stickOption);
  EXPECT_EQ(settings_.PadButtons(), memory.padButtons);
  EXPECT_EQ(Read(dir_ / P("Quillaro.ini")), global);
  EXPECT_EQ(Read(Folder() / P("新規設定.ini")), favourite);
  EXPECT_EQ(Tree(dir_), before);
}

// A save that fails is told once, on the notice stream and to the handler, and loses
// nothing: memory keeps the values, and the next save of each file writes all of them,
// also into a global file that another program rewrote meanwhile. A new run of failures
// after the saves succeeded again is told again.
TEST_F(StorageTest, AFailingSaveIsToldOnceAndTheNextSaveWritesEverything) {
  storage_->LoadLastFavourite();
  std::ostringstream stream;
  storage_->SetNotices(&stream);
  std::vector<SaveNotice> shown;
  storage_->SetSaveNoticeHandler([&shown](const SaveNotice& n) { shown.push_back(n); });
  const fs::path global = dir_ / P("Quillaro.ini");
  const fs::path favourite = Folder() / P("新規設定.ini");
  const auto lines = [&stream] {
    const std::string text = stream.str();
    return std::count(text.begin(), text.end(), '\n');
  };
  const auto setButton = [this](int index, EButtonType type) {
    CPadButton b = settings_.PadButton(index);
    b.m_eButtonType = type;
    settings_.SetPadButton(index, b);
    storage_->SerializeFavourite(true);
  };

  fs::permissions(favourite, fs::perms::owner_read);
  setButton(9, BUTTON_FUNCTION);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].file, favourite);
  EXPECT_EQ(shown[0].error, WriteRefusal::kReadOnlyFile);
  EXPECT_EQ(shown[0].title, "設定を保存できません");
  EXPECT_NE(shown[0].text.find("ファイルが読み取り専用です"), std::string::npos);
  EXPECT_NE(shown[0].text.find(PathToUtf8(favourite)), std::string::npos);
  EXPECT_EQ(lines(), 1);
  EXPECT_NE(stream.str().find("cannot save the settings file " + PathToUtf8(favourite)),
            std::string::npos);

  setButton(10, BUTTON_MOUSE);  // still failing: nothing more is said
  fs::permissions(global, fs::perms::owner_read);
  CStickOption stick = settings_.StickOption();
  stick.m_iDRel_Speed = 1234;
  settings_.SetStickOption(stick);
  storage_->SerializeStickOption(true);  // another file: its own line, no second notice
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_EQ(lines(), 2);
  ASSERT_TRUE(storage_->SaveFailure().has_value());
  EXPECT_EQ(storage_->SaveFailure()->file, global);
  EXPECT_EQ(settings_.PadButton(9).m_eButtonType, BUTTON_FUNCTION);
  EXPECT_EQ(settings_.StickOption().m_iDRel_Speed, 1234);

  fs::permissions(favourite, fs::perms::owner_read | fs::perms::owner_write);
  setButton(11, BUTTON_KEYBOARD);
  const ProfileFile saved = ProfileFile::Load(favourite);
  EXPECT_EQ(saved.GetProfileInt("PadButton9", "m_eButtonType", -1), BUTTON_FUNCTION);
  EXPECT_EQ(saved.GetProfileInt("PadButton10", "m_eButtonType", -1), BUTTON_MOUSE);
  EXPECT_EQ(saved.GetProfileInt("PadButton11", "m_eButtonType", -1), BUTTON_KEYBOARD);

  // Another program rewrites the global file while its save fails.
  fs::permissions(global, fs::perms::owner_read | fs::perms::owner_write);
  Write(global, "[Other]\nkept=1\n");
  storage_->SaveLastActivePage(2);
  const ProfileFile rewritten = ProfileFile::Load(global);
  EXPECT_EQ(rewritten.GetProfileInt("Other", "kept", 0), 1);
  EXPECT_EQ(rewritten.GetProfileInt("CStickOption/Stick", "m_iDRel_Speed", 0), 1234);
  EXPECT_EQ(rewritten.GetProfileInt("PropsheetMain", "iLastActivePage", 0), 2);
  EXPECT_FALSE(storage_->SaveFailure().has_value());

  fs::permissions(favourite, fs::perms::owner_read);
  setButton(12, BUTTON_MOUSE);
  EXPECT_EQ(shown.size(), 2u);
  EXPECT_EQ(lines(), 3);
}

// A notice from before the front end was ready (a save at start-up) is handed over when it
// is; only one.
TEST_F(StorageTest, ANoticeFromBeforeTheHandlerIsHandedOverOnce) {
  storage_->LoadLastFavourite();
  fs::permissions(Folder() / P("新規設定.ini"), fs::perms::owner_read);
  storage_->SerializeFavourite(true);
  storage_->SerializeFavourite(true);
  int shown = 0;
  storage_->SetSaveNoticeHandler([&shown](const SaveNotice&) { ++shown; });
  EXPECT_EQ(shown, 1);
  storage_->SetSaveNoticeHandler([&shown](const SaveNotice&) { ++shown; });
  EXPECT_EQ(shown, 1);
}

// Another program's change of the global file is read before the next save writes it.
TEST_F(StorageTest, AnotherProgramsChangeOfTheGlobalFileSurvivesTheNextSave) {
  storage_->LoadLastFavourite();
  const fs::path global = dir_ / P("Quillaro.ini");
  storage_->SaveLastActivePage(1);
  Write(global, Read(global) + "[Other]\nadded=by hand, and longer\n");
  storage_->SaveLastActivePage(2);
  EXPECT_NE(Read(global).find("added=by hand, and longer"), std::string::npos);
  EXPECT_EQ(storage_->LoadLastActivePage(), 2);
  // Replaced under the same size, as an editor saves it: a new file, read again.
  std::string text = Read(global);
  text.replace(text.find("by hand"), 7, "by HAND");
  const fs::path other = dir_ / P("edited");
  Write(other, text);
  fs::rename(other, global);
  storage_->SaveLastActivePage(3);
  EXPECT_NE(Read(global).find("added=by HAND, and longer"), std::string::npos);
}

TEST_F(StorageTest, FolderThatCannotBeCreatedMakesSavesFailQuietly) {
  // With a plain file under the folder's name no favourite can be created inside it, while
  // Quillaro.ini beside it can still be written.
  Write(Folder(), "a file where the folder should be");
  settings_.SetFavourite("x");
  const SettingsStore::Snapshot memory = ChangeAndSaveEverything(settings_, *storage_);
  EXPECT_EQ(settings_.PadButtons(), memory.padButtons);
  EXPECT_EQ(Read(Folder()), "a file where the folder should be");
  EXPECT_FALSE(storage_->SerializeFavourite(false));
}

TEST_F(StorageTest, UnsafeNamesNeverReachOutsideTheFolder) {
  // These files lie exactly where "../escape" and "../../escape" lead from the favourites folder.
  // Loading one would show button type 3 instead of the defaults, and deleting one would be seen
  // at the end.
  Write(dir_ / P("escape.ini"), "[PadButton0]\nm_eButtonType=3\n");
  Write(root_ / P("escape.ini"), "[PadButton0]\nm_eButtonType=3\n");
  const std::string tooLong(252, 'n');  // "<name>.ini" is 256 bytes
  // The length 8 keeps the bytes after the NUL; built from the literal alone, the string would end
  // at "nul", which is an acceptable name outside Windows.
  std::vector<std::string> names = {"",
                                    ".",
                                    "..",
                                    "../escape",
                                    "../../escape",
                                    "sub/name",
                                    "/tmp/abs",
                                    "back\\slash",
                                    std::string("nul\0byte", 8),
                                    "line\nbreak",
                                    "cr\rhere",
                                    tooLong};
  // A stream of another file, a device, a drive, text UTF-16 cannot hold.
  if (kOnWindows) names.insert(names.end(), {"escape:stream", "CON", "nul.txt", "C:", "\xFF"});
  for (const std::string& name : names) {
    SCOPED_TRACE(::testing::PrintToString(name));
    EXPECT_FALSE(storage_->FavouriteFile(name).has_value());
    EXPECT_FALSE(storage_->FavouriteExists(name));
    storage_->SaveFavouriteAs(name);
    storage_->DeleteFavouriteFile(name);
    // The store takes the name as it is, without going through SaveFavouriteAs, so the load has to
    // refuse it by itself and still fill in the read defaults.
    settings_.SetFavourite(name);
    EXPECT_FALSE(storage_->SerializeFavourite(false));
    EXPECT_EQ(settings_.PadButtons(), ReadDefaults());
  }
  EXPECT_TRUE(fs::exists(dir_ / P("escape.ini")));
  EXPECT_TRUE(fs::exists(root_ / P("escape.ini")));
  EXPECT_FALSE(fs::exists(Folder()));  // nothing was saved anywhere

  const std::string longest(251, 'n');  // exactly 255 bytes with ".ini"
  storage_->SaveFavouriteAs(longest);
  EXPECT_TRUE(fs::exists(Folder() / P(longest + ".ini")));
}

TEST_F(StorageTest, UnsafeRememberedNameStartsWithANewFavourite) {
  Write(root_ / P("escape.ini"), "[PadButton0]\nm_eButtonType=3\n");
  // The path leads to a file that exists, so the new favourite comes from refusing the name and
  // not from failing to find it.
  Write(dir_ / P("Quillaro.ini"), "[ButtonSetting]\nm_strLastFavourite=../../escape\n");
  storage_->LoadLastFavourite();
  EXPECT_EQ(settings_.Favourite(), "新規設定");
  EXPECT_EQ(settings_.PadButtons(), ReadDefaults());
  EXPECT_EQ(Read(root_ / P("escape.ini")), "[PadButton0]\nm_eButtonType=3\n");
}

TEST(FavouriteNames, WhatAFileNameCanHoldOnEachSystem) {
  struct Case {
    std::string name;
    bool onWindows;
    bool elsewhere;
  };
  // Windows reserves device names in any ASCII case, also with an extension or a trailing space,
  // hence "con.backup" and "Nul ". "COM10" and "CONSOLE" merely begin like one and are allowed. On
  // other systems the refused names here are the empty one, ".." and the one with a slash.
  const Case cases[] = {
      {"新規設定", true, true},    {"a b.c", true, true},      {"a:b", false, true},
      {"star*", false, true},      {"what?", false, true},     {"<angle>", false, true},
      {"pipe|", false, true},      {"tab\there", false, true}, {"CON", false, true},
      {"con.backup", false, true}, {"Nul ", false, true},      {"COM1", false, true},
      {"lpt9", false, true},       {"COM10", true, true},      {"CONSOLE", true, true},
      {"COM\u00B9", false, true},  {"\xFF\xFE", false, true},  {"", false, false},
      {"..", false, false},        {"a/b", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Storage::IsSafeFavouriteName(c.name), kOnWindows ? c.onWindows : c.elsewhere)
        << ::testing::PrintToString(c.name);
  }
}

// "<name>.ini" within 255 units as the file system counts them.
TEST(FavouriteNames, LengthLimitCountsWhatTheFileSystemCounts) {
  auto repeat = [](std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  struct Case {
    std::string name;
    bool onWindows;  // UTF-16 units
    bool elsewhere;  // bytes
  };
  // ".ini" takes 4 of the 255 units and leaves 251. "あ" is 1 unit in UTF-16 but 3 bytes in UTF-8,
  // so 83 of them make 249 bytes and fit, while 251 make 753 and do not. "😀" is 2 units or 4
  // bytes: 125 make 250 units and fit on Windows, 126 make 252 and do not.
  const Case cases[] = {
      {repeat("n", 251), true, true},   {repeat("n", 252), false, false},
      {repeat("あ", 251), true, false}, {repeat("あ", 252), false, false},
      {repeat("あ", 83), true, true},   {repeat("😀", 125), true, false},
      {repeat("😀", 126), false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Storage::FavouriteNameFits(c.name), kOnWindows ? c.onWindows : c.elsewhere)
        << c.name.size() << " bytes";
  }
}

TEST(SplitFileName, SplitsAtTheLastDotAndLooksThroughLnk) {
  struct Case {
    std::string_view name, base, extension;
  };
  // A final "lnk" is dropped and the rest split again, as often as needed: "a.b.lnk" becomes "a.b"
  // and then "a" and "b", and "a.lnk.lnk" loses both. Only lower case counts, so "x.LNK" keeps
  // "LNK" as an ordinary extension.
  const Case cases[] = {
      {"foo.ini", "foo", "ini"}, {"a.b.ini", "a.b", "ini"},
      {"x.lnk", "x", ""},        {"a.b.lnk", "a", "b"},
      {"x.LNK", "x", "LNK"},     {"noext", "noext", ""},
      {".ini", "", "ini"},       {"a.", "a", ""},
      {"a.lnk.lnk", "a", ""},    {"新規設定.ini", "新規設定", "ini"},
  };
  for (const Case& c : cases) {
    // Both strings start with text that no case expects, so an output that is left unassigned
    // shows up, also where the right answer is empty.
    std::string base = "stale", extension = "stale";
    SplitFileName(c.name, base, extension);
    EXPECT_EQ(base, c.base) << c.name;
    EXPECT_EQ(extension, c.extension) << c.name;
  }
}

}  // namespace
}  // namespace quillaro
