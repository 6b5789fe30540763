/*
 * Checks the statements that read, write and query text and INI files, against a fake file system
 * that also counts open files and can be told to fail. Reading keeps its place in ctx.OpenReadFile
 * from one statement to the next, so those tests run several statements in one script, and Reads()
 * records the variables after each. Writing and INI queries are checked with one statement per
 * run, by the file's new contents or the variable set. The failure cases also look at the
 * attributes, LASTERROR, the log and the exit code.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "setup/statements/testing/script_test_fixture.h"

namespace qex {
namespace {

class TextFilesTest : public ScriptTest {
 protected:
  static constexpr char kFile[] = "C:\\media\\list.txt";

  // Runs the statements, each after T and F are set to "none", and gives "text/flag" after each.
  std::vector<std::string> Reads(const std::vector<std::string>& statements) {
    // Each statement becomes three script lines, the first two of which reset T and F. "none" in a
    // result therefore means the statement left that variable alone, which differs from setting it
    // to empty text.
    std::vector<std::string> lines;
    for (const std::string& statement : statements) {
      lines.insert(lines.end(), {"Set Variable|T|none", "Set Variable|F|none", statement});
    }
    Load(lines);
    std::vector<std::string> results;
    auto record = [&] { results.push_back(Var("T") + "/" + Var("F")); };
    Run([&](int n) {
      // The callback comes before line n, so a group's result is complete when the next group
      // starts. With three statements there are nine lines: it records at 4 and 7, and n = 1 is
      // left out because nothing has run by then.
      if (n > 1 && n % 3 == 1) record();
      return true;
    });
    // The last group has no following line to record it.
    record();
    return results;
  }
};

TEST_F(TextFilesTest, ReadFromTextFileTable) {
  struct Case {
    std::string name, content;
    std::vector<std::string> statements, expected;
  };
  const std::string read = "Read from Text File|" + std::string(kFile) + "|T|F";
  const std::string read_all = "Read from Text File|#READALL\\" + std::string(kFile) + "|T|F";
  // The flag turns TRUE together with the last line, not one read later, and the file is closed at
  // that point: a third read of two lines starts again at "one". An empty last line still counts
  // as a line and gives empty text, while an empty file has no line and leaves T as it was.
  const std::vector<Case> cases = {
      {"two lines, read three times",
       "one\r\ntwo\r\n",
       {read, read, read},
       {"one/FALSE", "two/TRUE", "one/FALSE"}},
      {"every line end",
       "a\nb\rc\r\nd",
       {read, read, read, read},
       {"a/FALSE", "b/FALSE", "c/FALSE", "d/TRUE"}},
      {"empty last line", "a\r\n\r\n", {read, read}, {"a/FALSE", "/TRUE"}},
      {"read all", "a\r\nb\nc\r\n", {read_all}, {"a$NEWLINE$b$NEWLINE$c/TRUE"}},
      {"read all after a line", "a\r\nb\r\nc", {read, read_all}, {"a/FALSE", "b$NEWLINE$c/TRUE"}},
      {"empty file", "", {read, read_all}, {"none/TRUE", "none/TRUE"}},
      {"path in other case and with doubled backslashes",
       "one\r\ntwo\r\n",
       {read, "Read from Text File|c:\\MEDIA\\\\LIST.TXT|T|F"},
       {"one/FALSE", "two/TRUE"}},
      {"missing file", "", {"Read from Text File|C:\\media\\none.txt|T|F"}, {"none/TRUE"}},
      {"no flag variable",
       "one\r\ntwo\r\n",
       {"Read from Text File|$EXEDIR$list.txt|T|"},
       {"one/none"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake.file_system.files[kFile] = c.content;
    EXPECT_EQ(Reads(c.statements), c.expected);
    // Also holds for the cases that stop before the last line: the end of the run closes the file.
    EXPECT_EQ(fake.file_system.open_read_files, 0);
  }
}

TEST_F(TextFilesTest, AnotherFileOrAWriteStartsTheFileAgain) {
  fake.file_system.files[kFile] = "one\r\ntwo\r\n";
  fake.file_system.files["C:\\media\\other.txt"] = "x\r\ny\r\n";
  const std::string read = "Read from Text File|" + std::string(kFile) + "|T|F";
  // Only one file is kept open for reading, so opening the other one loses the place in the first.
  EXPECT_EQ(Reads({read, "Read from Text File|C:\\media\\other.txt|T|F", read}),
            (std::vector<std::string>{"one/FALSE", "x/FALSE", "one/FALSE"}));
  // The write closes the file being read: the next read sees the new first line.
  EXPECT_EQ(Reads({read, "Write to Text File|C:\\media\\\\list.txt|zero|TRUE", read, read}),
            (std::vector<std::string>{"one/FALSE", "none/none", "zero/FALSE", "one/FALSE"}));
}

TEST_F(TextFilesTest, TheFileStaysOpenBetweenStatementsUntilTheRunEnds) {
  fake.file_system.files[kFile] = "one\r\ntwo\r\n";
  // The file has a second line, so the first read does not reach the end and close it. The second
  // statement is there to bring the callback about once more after the read.
  Load({"Read from Text File|" + std::string(kFile) + "|T|F", "Set Variable|X|1"});
  // No count can be -1, so a callback that never came at 2 would show.
  int open_at_second = -1;
  Run([&](int n) {
    if (n == 2) open_at_second = fake.file_system.open_read_files;
    return true;
  });
  EXPECT_EQ(open_at_second, 1);
  EXPECT_EQ(fake.file_system.open_read_files, 0);
  EXPECT_EQ(ctx.OpenReadFile, nullptr);
}

TEST_F(TextFilesTest, LineEndAcrossTheReadBuffer) {
  // The CR ends the first 64 KiB read, its LF starts the next.
  const std::string first(64 * 1024 - 1, 'a');
  // The 65535 letters and the CR fill 65536 bytes. If the LF were then taken for a line end of its
  // own, the second read would give empty text instead of "b".
  fake.file_system.files[kFile] = first + "\r\nb\r\n";
  EXPECT_EQ(Reads({"Read from Text File|" + std::string(kFile) + "|T|F",
                   "Read from Text File|" + std::string(kFile) + "|T|F"}),
            (std::vector<std::string>{first + "/FALSE", "b/TRUE"}));
}

TEST_F(TextFilesTest, WriteToTextFileTable) {
  struct Case {
    std::string name;
    bool exists;
    std::string content, text, insert, expected;
  };
  // A write puts out the whole file again with CR LF after each line, whatever the line ends were:
  // "a\nb" with x inserted becomes "x\r\na\r\nb\r\n".
  const std::vector<Case> cases = {
      {"insert into a missing file", false, "", "one", "TRUE", "one\r\n"},
      {"append to a missing file", false, "", "one", "FALSE", "one\r\n"},
      {"insert", true, "a\nb", "x", "TRUE", "x\r\na\r\nb\r\n"},
      {"append", true, "a\r\nb\r\n", "x", "FALSE", "a\r\nb\r\nx\r\n"},
      {"append to an empty file", true, "", "x", "no", "x\r\n"},
      {"several lines", true, "a\r", "x$NEWLINE$y", "FALSE", "a\r\nx\r\ny\r\n"},
      {"expanded insert flag", true, "a", "$V$", "$V$", "TRUE\r\na\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake.file_system.files.clear();
    if (c.exists) fake.file_system.files[kFile] = c.content;
    // V stands for both the text and the flag in the last row: the line written is "TRUE", and it
    // is inserted because the flag expands to TRUE too.
    ctx.CommandLineProperties = {"V", "TRUE"};
    Load({"Write to Text File|$EXEDIR$\\list.txt|" + c.text + "|" + c.insert});
    Run();
    // operator[] adds an empty entry for a missing path, so a write under another name would fail
    // here and also make two files below. The count shows as well that no temporary file is left
    // behind.
    EXPECT_EQ(fake.file_system.files[kFile], c.expected);
    EXPECT_EQ(fake.file_system.files.size(), 1u);
    EXPECT_EQ(Var("LASTERROR"), "");
  }
}

TEST_F(TextFilesTest, WrittenFileKeepsItsAttributes) {
  constexpr uint32_t kReadOnlyHidden =
      platform::kFileAttributeReadOnly | platform::kFileAttributeHidden;
  fake.file_system.files[kFile] = "a\r\n";
  // The read-only attribute has to be taken off for the file to be replaced, so finding it
  // afterwards shows that it was set back.
  fake.file_system.file_attributes[kFile] = kReadOnlyHidden;
  Load({"Write to Text File|" + std::string(kFile) + "|b|FALSE"});
  Run();
  EXPECT_EQ(fake.file_system.files[kFile], "a\r\nb\r\n");
  EXPECT_EQ(fake.file_system.Attributes(kFile), kReadOnlyHidden);
  EXPECT_EQ(Var("LASTERROR"), "");
}

TEST_F(TextFilesTest, FailedWriteLosesNothingAndSetsLastError) {
  struct Case {
    std::string name;
    std::string unreadable, failing, error;
  };
  const std::string prefix = "Write to Text File \"" + std::string(kFile) + "\": ";
  // The first case stops at reading, before anything is written. In the second, the new contents
  // go to "list.txt.~0" first, and since that fails the old file is never replaced.
  const std::vector<Case> cases = {
      {"unreadable file", kFile, "", prefix + "the file cannot be read; it is left as it was"},
      {"new file not written", "", std::string(kFile) + ".~0",
       prefix + "the file cannot be written"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake.file_system.files = {{kFile, "keep\r\n"}};
    // In the second case the attributes are already cleared when the write fails, so they must be
    // set back on that path too.
    fake.file_system.file_attributes[kFile] = platform::kFileAttributeReadOnly;
    fake.file_system.unreadable_paths = {c.unreadable};
    fake.file_system.failing_paths = {c.failing};
    LogTo("C:\\log.txt");
    Load({"Write to Text File|" + std::string(kFile) + "|new|FALSE"});
    Run();
    EXPECT_EQ(fake.file_system.files[kFile], "keep\r\n");
    EXPECT_EQ(fake.file_system.Attributes(kFile), platform::kFileAttributeReadOnly);
    EXPECT_EQ(Var("LASTERROR"), c.error);
    const std::vector<std::string> log = LogLines("C:\\log.txt");
    EXPECT_NE(std::find(log.begin(), log.end(), c.error), log.end());
    // A failed write is only reported: it does not end the run with an exit code.
    EXPECT_EQ(ctx.ExitCode, std::nullopt);
  }
}

TEST_F(TextFilesTest, GetIniFileSettingsTable) {
  // Line ends are mixed on purpose, and a key without a name stands both before the first section
  // and inside Main.
  fake.file_system.files["C:\\media\\setup.ini"] =
      "; settings\r\n"
      "=no key\r\n"
      "[Main]\r\n"
      "  Name = Demo Setup  \r\n"
      "Quoted=\"  padded  \"\n"
      "Single='x'\r"
      "Mismatch=\"abc'\r\n"
      "Empty=\r\n"
      "Bare\r\n"
      "Dup=first\r\n"
      "Dup=second\r\n"
      "=empty key\r\n"
      "Long=" +
      std::string(30000, 'L') +
      "\r\n"
      "[Other]\r\n"
      "Name=other\r\n";
  // Queried below without a folder, which finds it in the Windows folder.
  fake.file_system.files["C:\\WINDOWS\\system.ini"] = "[boot]\r\nshell=explorer.exe\r\n";
  struct Case {
    std::string file, section, key, expected;
  };
  // Section and key match in either case, and the first of two equal keys wins. Blanks around a
  // value go, but those inside a matching pair of quotes stay; quotes that do not match are kept
  // as text. The 30000 letters of Long are cut to 25999, one less than the buffer of 26000.
  const std::vector<Case> cases = {
      {"$EXEDIR$setup.ini", "Main", "Name", "Demo Setup"},
      {"C:\\media\\\\setup.ini", "MAIN", "name", "Demo Setup"},
      {"C:\\media\\setup.ini", "Other", "Name", "other"},
      {"C:\\media\\setup.ini", "Main", "Quoted", "  padded  "},
      {"C:\\media\\setup.ini", "Main", "Single", "x"},
      {"C:\\media\\setup.ini", "Main", "Mismatch", "\"abc'"},
      {"C:\\media\\setup.ini", "Main", "Empty", ""},
      {"C:\\media\\setup.ini", "Main", "Bare", ""},
      {"C:\\media\\setup.ini", "Main", "Dup", "first"},
      {"C:\\media\\setup.ini", "Main", "Long", std::string(25999, 'L')},
      {"C:\\media\\setup.ini", "Main", "Missing", ""},
      {"C:\\media\\setup.ini", "None", "Name", ""},
      // An empty section or key reads nothing (the file has keys of empty name).
      {"C:\\media\\setup.ini", "Main", "", ""},
      {"C:\\media\\setup.ini", "", "Name", ""},
      {"C:\\media\\missing.ini", "Main", "Name", ""},
      {"system.ini", "boot", "shell", "explorer.exe"},
      {"C:\\media\\setup.ini", "$S$", "$K$", "Demo Setup"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " [" + c.section + "] " + c.key);
    // T starts as "before", so a row that expects empty text shows that the statement overwrote
    // it. S and K differ in case from the names in the file.
    ctx.CommandLineProperties = {"T", "before", "S", "main", "K", "NAME"};
    Load({"Get INI File Settings|T|" + c.file + "|" + c.section + "|" + c.key});
    Run();
    EXPECT_EQ(Var("T"), c.expected);
  }
}

}  // namespace
}  // namespace qex
