#pragma once

#include <string>
#include <vector>

#include "tests/e2e/setup_folder.h"

namespace qex::e2e {

// The [product] block of a test setup, followed by the [statements] header.
std::string ProductSource(const std::string& product_code, const std::string& title);

// One statement of a setup source: its name, then a "|" line for each parameter.
std::string Statement(const std::string& name, const std::vector<std::string>& params);

// Statements that write each variable into results.xml beside setup.exe, as
// <results><NAME>value</NAME></results>.
std::string WriteResults(const std::vector<std::string>& names);

// Packs the statements after the product block into setup.exe with good.res, runs it silently
// and answers its exit code; results.xml of an earlier run is removed first. A setup still
// running after a minute is ended and fails the test.
unsigned long RunStatements(SetupFolder& setup, const std::string& product_code,
                            const std::string& title, const std::string& statements);

// The value results.xml holds for the variable; "(missing)" when it holds none.
std::string Result(const SetupFolder& setup, const std::string& name);

// Whether a line of the last run's debug log contains the text.
bool LogMentions(const SetupFolder& setup, const std::string& text);

// The whole content of a file; empty when it cannot be read.
std::string FileText(const std::string& path);

// The folder of this test program, where the programs under test were copied.
std::string TestProgramFolder();

}  // namespace qex::e2e
