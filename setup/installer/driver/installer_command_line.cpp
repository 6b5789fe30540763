/*
 * Turns the facts about one transaction into the installer's property text, without reading any
 * other state. Patch, installation and removal exclude one another: the kind picks the leading
 * mode tokens, then come the common switches, then the tokens of that kind, and the secrets close
 * the text.
 */
#include "setup/installer/driver/installer_command_line.h"

namespace qex {
namespace {

class Tokens {
 public:
  // The value goes in as it is, so the caller quotes one that can hold blanks.
  void Add(const std::string& name, const std::string& value) { text_ += name + "=" + value + " "; }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

std::string Quoted(const std::string& value) { return "\"" + value + "\""; }

// A value in double quotes as the installer reads it back: a double quote in it doubled.
std::string QuotedLiterally(const std::string& value) {
  std::string quoted = "\"";
  for (char c : value) {
    // For example, Pa55 "q" becomes "Pa55 ""q""".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

std::string QuotedIf(bool quote, const std::string& folder) {
  return quote ? Quoted(folder) : folder;
}

std::string InstallerCommandLine(const CommandLineInputs& in) {
  Tokens tokens;
  const bool installing = !in.IsPatch && in.InstallMode;
  const bool removal = !in.IsPatch && !in.InstallMode;
  if (in.IsPatch) {
    tokens.Add("ADDLOCAL", "ALL");
  } else if (removal) {
    // On Windows 9x a removal gets no REMOVE token, neither here nor below.
    if (in.WindowsNT) tokens.Add("REMOVE", "ALL");
  } else if (!in.Installed) {
    tokens.Add(in.AdvertiseMode ? "ADVERTISE" : "ADDLOCAL", "ALL");
  } else if (in.AdvertiseMarker) {
    tokens.Add("ADDLOCAL", "ALL");
    tokens.Add("ADVERTISE", Quoted(""));
  } else {
    tokens.Add("REINSTALL", "ALL");
    tokens.Add("REINSTALLMODE", "vomus");
  }
  // ALLUSERS is passed even when empty, so that a value set in the package does not apply.
  const std::string all_users = in.AllUsers ? "1" : Quoted("");
  tokens.Add("ALLUSERS", all_users);
  if (in.DisableRollback) tokens.Add("DISABLEROLLBACK", "1");
  if (in.DisableRestartManager) tokens.Add("MSIRESTARTMANAGERCONTROL", "Disable");
  if (installing) {
    for (const char* name : {"ARPSYSTEMCOMPONENT", "ARPNOREMOVE", "ARPNOMODIFY", "ARPNOREPAIR"}) {
      tokens.Add(name, "1");
    }
    tokens.Add("ARPINSTALLLOCATION", Quoted(in.TargetFolder));
  }
  if (removal && in.WindowsNT) {
    tokens.Add("ALLUSERS", all_users);
    tokens.Add("REMOVE", "ALL");
  }
  tokens.Add("SRCDIR",
             QuotedIf(in.QuoteDataFolder, in.IsPatch ? in.PatchSourceFolder : in.DataFolder));
  if (in.IsPatch) tokens.Add("SRCDIREX", QuotedIf(in.QuoteDataFolder, in.PatchSourceFolder));
  if (!in.IsPatch) {
    tokens.Add("SOURCELIST", in.SourceList);
    tokens.Add("MEDIAPACKAGEPATH", QuotedIf(in.QuoteDataFolder, in.MediaPath));
    // R suppresses the installer's own restarts; a needed one is then reported by the result code.
    tokens.Add("REBOOT", "R");
  }
  for (const auto& [name, value] : in.SecretProperties) tokens.Add(name, QuotedLiterally(value));
  return tokens.Text();
}

}  // namespace qex
