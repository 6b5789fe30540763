// A packed setup runs the variable, text, path, file, INI and text-file statements on the real
// system: it writes what they give into a text file, which is compared byte for byte, and ends
// with an exit code it computed.
#include <gtest/gtest.h>
#include <shlobj.h>
#include <windows.h>

#include <string>

#include "tests/e2e/native_setup.h"
#include "tests/e2e/script_results.h"
#include "tests/e2e/setup_folder.h"

namespace qex::e2e {
namespace {

// Each statement's result goes into out.txt as a line "name=value".
constexpr char kTextSource[] = R"([product]
code = {11111111-2222-3333-4444-555555555555}
title = E2E Setup
package code = {AAAAAAAA-2222-3333-4444-666666666666}
version = 1.0
language = English

[statements]
Set Variable
  |OUT
  |$EXEDIR$out.txt
Set Variable
  |A
  |Hello
Localization Variable
  |LOC
  |$A$ World
Write to Text File
  |$OUT$
  |loc=$LOC$
  |FALSE
Mathematics
  |6
  |7
  |2
  |PRODUCT
Mathematics
  |1
  |64
  |8
  |SHIFT
Mathematics
  |-7
  |3
  |4
  |MOD
Mathematics
  |65
  |
  |12
  |CHAR
Write to Text File
  |$OUT$
  |math=$PRODUCT$ $SHIFT$ $MOD$ $CHAR$
  |FALSE
Parse String
  |key=value
  |=
  |LEFT
  |RIGHT
  |0
  |FALSE
  |FALSE
Parse String
  |abc
  |3
  |L3
  |R3
  |3
  |FALSE
  |FALSE
Write to Text File
  |$OUT$
  |parse=$LEFT$/$RIGHT$/$L3$/$R3$
  |FALSE
Replace String
  |A
  |l
  |L
  |FALSE
  |TRUE
Set Variable
  |CASE
  |gr)"
                               "\xFC"
                               R"(n
Convert Case
  |CASE
  |TRUE
Write to Text File
  |$OUT$
  |replace=$A$ $CASE$
  |FALSE
Get Temporary File
  |TMPF
Does File/Folder Exist
  |TMPEXISTS
  |$TMPF$
  |TRUE
Extract Path
  |TMPF
  |0
Parse String
  |$TMPF$
  |3
  |PREFIX
  |
  |2
  |FALSE
  |FALSE
Extract Path
  |TMPF
  |2
Write to Text File
  |$OUT$
  |temp=$TMPEXISTS$ $PREFIX$ $TMPF$
  |FALSE
Get Environment
  |QEX_E2E_VALUE
  |ENV
Get Environment
  |QEX_E2E_UNDEFINED
  |NOENV
Get Environment
  |
  |ALLENV
If
  |ALLENV
  |1
  |QEX_E2E_VALUE=e2e value
  |
Set Variable
  |BLOCK
  |found
End
Write to Text File
  |$OUT$
  |env=$ENV$ $NOENV$ $BLOCK$
  |FALSE
Set Variable
  |SP
  |$EXEDIR$Long Folder Name\Long File Name.txt
Convert Path
  |SP
  |TRUE
Set Variable
  |LP
  |$SP$
Convert Path
  |LP
  |FALSE
Write to Text File
  |$OUT$
  |short=$SP$
  |FALSE
Write to Text File
  |$OUT$
  |long=$LP$
  |FALSE
Set Variable
  |EP
  |C:\a\b\setup.tar.gz
Extract Path
  |EP
  |2
Set Variable
  |EP4
  |C:\a\b\setup.tar.gz
Extract Path
  |EP4
  |4
Does File/Folder Exist
  |DIREXISTS
  |$EXEDIR$Long Folder Name
  |FALSE
Does File/Folder Exist
  |NOFILE
  |$EXEDIR$none.txt
  |TRUE
Write to Text File
  |$OUT$
  |path=$EP$ $EP4$ $DIREXISTS$ $NOFILE$
  |FALSE
Check Disk Space
  |FREE
  |$EXEDIR$
  |TRUE
Check Disk Space
  |TOTAL
  |$EXEDIR$
  |FALSE
If
  |FREE
  |2
  |0
  |
Write to Text File
  |$OUT$
  |free=more than 0
  |FALSE
End
Write to Text File
  |$OUT$
  |total=$TOTAL$
  |FALSE
Get Folder Location
  |WINF
  |25
  |FALSE
Get Folder Location
  |SYSF
  |23
  |FALSE
Get Folder Location
  |APPF
  |15
  |FALSE
Write to Text File
  |$OUT$
  |folders=$WINF$ $SYSF$ $APPF$
  |FALSE
Read from Text File
  |$EXEDIR$in.txt
  |LINE1
  |EOF1
Read from Text File
  |$EXEDIR$IN.TXT
  |LINE2
  |EOF2
Read from Text File
  |#READALL\$EXEDIR$in.txt
  |REST
  |EOF3
Read from Text File
  |$EXEDIR$in.txt
  |AGAIN
  |EOF4
Write to Text File
  |$OUT$
  |read=$LINE1$ $EOF1$ $LINE2$ $EOF2$ $EOF3$ $AGAIN$ $EOF4$
  |FALSE
Write to Text File
  |$OUT$
  |rest=$REST$
  |FALSE
Write to Text File
  |$EXEDIR$in.txt
  |zero
  |TRUE
Read from Text File
  |$EXEDIR$in.txt
  |AFTER
  |
Write to Text File
  |$OUT$
  |after write=$AFTER$
  |TRUE
Write to Text File
  |$EXEDIR$readonly.txt
  |added
  |FALSE
Write to Text File
  |$EXEDIR$no folder\new.txt
  |lost
  |FALSE
Write to Text File
  |$OUT$
  |lasterror=$LASTERROR$
  |FALSE
Get INI File Settings
  |I1
  |$EXEDIR$setup.ini
  |Main
  |Name
Get INI File Settings
  |I2
  |$EXEDIR$setup.ini
  |MAIN
  |quoted
Get INI File Settings
  |I3
  |$EXEDIR$setup.ini
  |Main
  |Single
Get INI File Settings
  |I4
  |$EXEDIR$setup.ini
  |Main
  |Dup
Get INI File Settings
  |I5
  |$EXEDIR$setup.ini
  |Other
  |Name
Get INI File Settings
  |I6
  |$EXEDIR$setup.ini
  |Main
  |Missing
Get INI File Settings
  |I7
  |$EXEDIR$setup.ini
  |Main
  |
Write to Text File
  |$OUT$
  |ini=[$I1$][$I2$][$I3$][$I4$][$I5$][$I6$][$I7$]
  |FALSE
Terminate with Exit Code
  |$PRODUCT$
)";

// "C:\windows" becomes "C:\windows\", while "C:\" and an empty text stay as they are.
std::string WithBackslash(std::string folder) {
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  return folder;
}

std::string SystemFolderOfA32BitPackage() {
  char folder[MAX_PATH] = {};
  // On 64-bit Windows the system folder for 32-bit programs has a path of its own. The first call
  // returns 0 on 32-bit Windows, where the plain system folder is the right one.
  if (GetSystemWow64DirectoryA(folder, MAX_PATH) == 0) GetSystemDirectoryA(folder, MAX_PATH);
  return WithBackslash(folder);
}

TEST(TextStatementsRunTest, SetupRunsTheVariableFileAndTextFileStatements) {
  // The script upper-cases the byte FC and expects DC, a pair that holds in code page 1252 but not
  // in every other one.
  if (GetACP() != 1252) GTEST_SKIP() << "the case conversion is checked in code page 1252";
  SetupFolder setup("e2e_text");
  setup.Pack(kTextSource);
  setup.AddResource("good.res");
  const std::string dir = setup.path();
  // The folders and files have to exist before the run: the script tests for them, and a short
  // path can be looked up only for an existing file.
  ASSERT_TRUE(CreateDirectoryA((dir + "Long Folder Name").c_str(), nullptr));
  const std::string long_file = dir + "Long Folder Name\\Long File Name.txt";
  WriteFile(long_file, "x");
  // Three kinds of line end and a last line without one. The script reads "first", then "second"
  // under the name IN.TXT, so the read position does not depend on letter case. #READALL takes the
  // remaining two lines and reports the end, and the next read starts again at "first".
  WriteFile(dir + "in.txt", "first\r\nsecond\nthird\rfourth");
  WriteFile(dir + "readonly.txt", "kept\r\n");
  // The setup has to append to this file in spite of the attribute and leave the attribute set,
  // which is checked after the run.
  ASSERT_TRUE(SetFileAttributesA((dir + "readonly.txt").c_str(), FILE_ATTRIBUTE_READONLY));
  // Covers the reading rules: blanks around names and values are dropped, quotes of either kind
  // are removed but blanks inside them kept, the first of two equal keys wins, and section and key
  // names match in any letter case. A missing key and an empty key name both give an empty text,
  // in spite of the line "=no key".
  WriteFile(dir + "setup.ini",
            "[Main]\r\n  Name = Demo Setup  \r\nQuoted=\"  padded  \"\r\nSingle='x'\r\n"
            "Dup=first\r\nDup=second\r\n=no key\r\n[Other]\r\nName=other\r\n");
  ASSERT_TRUE(SetEnvironmentVariableA("QEX_E2E_VALUE", "e2e value"));

  const unsigned long code = setup.Run();
  std::string log;
  for (const std::string& line : setup.LogLines()) log += line + "\n";
  // 42 is the script's $PRODUCT$, 6 times 7, so the code also shows that the run got to its last
  // statement after the write that fails on purpose. The check is not fatal, so the variable below
  // is removed even when it fails.
  EXPECT_EQ(code, 42u) << log;
  SetEnvironmentVariableA("QEX_E2E_VALUE", nullptr);

  // The expected paths come from the system, because short names depend on the volume. The long
  // form is expanded from the short one, as in the script, and so may differ from long_file if a
  // parent folder was given by its short name.
  char short_path[MAX_PATH] = {};
  ASSERT_GT(GetShortPathNameA(long_file.c_str(), short_path, MAX_PATH), 0u);
  char long_path[MAX_PATH] = {};
  ASSERT_GT(GetLongPathNameA(short_path, long_path, MAX_PATH), 0u);
  char windows[MAX_PATH] = {};
  GetWindowsDirectoryA(windows, MAX_PATH);
  char app_data[MAX_PATH] = {};
  ASSERT_EQ(SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, 0, app_data), S_OK);
  ULARGE_INTEGER total{};
  // The first three characters are the drive root, such as "C:\", so the test folder must lie on a
  // drive letter. The total is stable enough to compare exactly; free space can change at any
  // moment, so the script only checks that it is more than 0.
  ASSERT_TRUE(GetDiskFreeSpaceExA(dir.substr(0, 3).c_str(), nullptr, &total, nullptr));

  // "after write" comes first although it is written late: TRUE as the last parameter of Write to
  // Text File puts the line at the top, FALSE at the end. In "math", 1 shifted by 64 gives 0, and
  // -7 modulo 3 keeps the sign and gives -1. In "parse", splitting "abc" at 3 leaves the left part
  // empty. An undefined environment variable comes back as its name between percent signs, and
  // "setup.tar.gz" has the extension "gz". The failed write ends up in $LASTERROR$ and does not
  // stop the run.
  EXPECT_EQ(FileBytes(dir + "out.txt"),
            "after write=zero\r\n"
            "loc=Hello World\r\n"
            "math=42 0 -1 A\r\n"
            "parse=key/value//abc\r\n"
            "replace=HeLLo GR\xDCN\r\n"
            "temp=TRUE qex tmp\r\n"
            "env=e2e value %QEX_E2E_UNDEFINED% found\r\n"
            "short=" +
                std::string(short_path) +
                "\r\n"
                "long=" +
                std::string(long_path) +
                "\r\n"
                "path=gz C:\\a\\ TRUE FALSE\r\n"
                "free=more than 0\r\n"
                "total=" +
                std::to_string(total.QuadPart) +
                "\r\n"
                "folders=" +
                WithBackslash(windows) + " " + SystemFolderOfA32BitPackage() + " " +
                WithBackslash(app_data) +
                "\r\n"
                "read=first FALSE second FALSE TRUE first FALSE\r\n"
                "rest=third\r\nfourth\r\n"
                "lasterror=Write to Text File \"" +
                dir +
                "no folder\\new.txt\": the file cannot be "
                "written\r\n"
                "ini=[Demo Setup][  padded  ][x][first][other][][]\r\n");
  // Putting "zero" at the top rewrites the whole file: the lone LF and CR become CRLF, and
  // "fourth" gains the line end it lacked.
  EXPECT_EQ(FileBytes(dir + "in.txt"), "zero\r\nfirst\r\nsecond\r\nthird\r\nfourth\r\n");
  EXPECT_EQ(FileBytes(dir + "readonly.txt"), "kept\r\nadded\r\n");
  EXPECT_EQ(GetFileAttributesA((dir + "readonly.txt").c_str()) & FILE_ATTRIBUTE_READONLY,
            static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  // Windows refuses to delete a read-only file, so the attribute is cleared once it has been
  // checked.
  SetFileAttributesA((dir + "readonly.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
  // A failed write does not create the missing folder or the file.
  EXPECT_EQ(FileBytes(dir + "no folder\\new.txt"), "(missing)");
}

// A setup in German with the parameter translations of localized.res: the default mode
// translates every statement whose text is still the original, VARSONLY only the "Localization
// Variable" statements.
TEST(TextStatementsRunTest, LocalizationModesChooseWhatIsTranslated) {
  struct Case {
    const char* mode;  // empty: LOCMODE undefined
    const char* greeting;
    const char* day;
  };
  // The greeting is a "Localization Variable" and is translated in both modes. The day is set by
  // "Set Variable", so it alone tells the modes apart: "Guten Tag" by default, "Good day" with
  // VARSONLY.
  const Case cases[] = {
      {"", "Hallo Welt", "Guten Tag"},
      {"VARSONLY", "Hallo Welt", "Good day"},
  };
  // Both cases share this folder, so what the first run leaves is still there for the second.
  SetupFolder setup("e2e_localized");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    std::string source =
        "[product]\ncode = {66666666-2222-3333-4444-555555555555}\ntitle = E2E Localized\n"
        "package code = {CCCCCCCC-2222-3333-4444-555555555555}\nversion = 1.0\n"
        "language = German\n\n[constants]\n";
    if (*c.mode) source += std::string("LOCMODE = ") + c.mode + "\n";
    // "Set Variable" is written out by hand because it carries an id line, while the Statement
    // call beside it passes just a name and parameters.
    source += "\n[statements]\n" + Statement("Localization Variable", {"GREETING", "Hello World"}) +
              "Set Variable\n  id = {E2E00000-0000-0000-0000-000000000001}\n  |DAY\n  |Good day\n" +
              WriteResults({"LANGUAGE", "GREETING", "DAY"});
    // Without this, a second run that wrote no results could pass on those of the first. In the
    // first case there is nothing to delete, so the answer is ignored.
    DeleteFileA((setup.path() + "results.xml").c_str());
    // The mode is part of the source, so each case is packed anew and gets its resource after
    // that.
    setup.Pack(source);
    setup.AddResource("localized.res");
    ASSERT_EQ(setup.Run(), 0u);
    // The language is the same in both cases, so a different day text comes from the mode and not
    // from the language chosen.
    EXPECT_EQ(Result(setup, "LANGUAGE"), "German");
    EXPECT_EQ(Result(setup, "GREETING"), c.greeting);
    EXPECT_EQ(Result(setup, "DAY"), c.day);
  }
}

}  // namespace
}  // namespace qex::e2e
