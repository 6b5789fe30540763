/*
 * Implements the IIS statements of the script and registers them with the catalogue. A statement
 * copies IISHOST into the shared IIS state, turns its text parameters into strings, numbers and
 * switches, and calls the matching IIS operation. The host is read again each time, so a change to
 * IISHOST takes effect with the next IIS statement. Statements that change IIS, and the reading of
 * a property, work inside Unreported, which logs a failure and lets the run go on. The statements
 * that fetch a value store it in the variable named by one of their parameters.
 */
#include "setup/statements/iis/iis_statements.h"

#include <string>
#include <string_view>

#include "setup/integration/iis/iis_admin.h"
#include "setup/run/script_run.h"
#include "setup/script/statement_source.h"
#include "setup/script/statement_validation.h"
#include "setup/system/wow64_redirection.h"
#include "setup/text/number_text.h"
#include "setup/text/path_texts.h"
#include "setup/text/text.h"
#include "setup/translations/localize_param.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

// Every IIS statement first points the IIS operations at the machine named by IISHOST.
void TakeIisHost(RunContext& ctx) { ctx.Iis.IisHost = GetVariable(ctx.VariableStore, "IISHOST"); }

// Parameter `index` in the run language, as translation `number` of the statement.
std::string Localized(const ScriptRun& run, int index, int number) {
  // Without a run language the parameter is returned as written. The translation number is
  // separate from the parameter index: in Create Virtual Folder, parameters 1, 12 and 13 are
  // translations 1, 2 and 3.
  std::string text = run.Param(index);
  if (run.language.empty()) return text;
  return LocalizeParam(run.ctx, text, run.StatementId(), number);
}

// Expanded, then path-expanded: references are resolved twice.
std::string DoublyExpanded(RunContext& ctx, std::string_view text) {
  return ExpandPath(ctx, ExpandVariables(ctx.VariableStore, text));
}

bool PathTruth(RunContext& ctx, std::string_view text) { return TextToBool(ExpandPath(ctx, text)); }
// A text that is not a number raises an exception, so this is called inside Unreported.
int32_t PathNumber(RunContext& ctx, std::string_view text) {
  return StrToInt(ExpandPath(ctx, text));
}

// The result variable, written as NAME or $NAME$, under its upper-cased name.
void StoreIisResult(RunContext& ctx, const std::string& parameter, const std::string& value,
                    const std::string& statement) {
  // StripDollars gives nothing for a plain name, which is then used as it stands: "$sites$" and
  // "sites" both end up as SITES.
  std::string name = StripDollars(parameter);
  if (name.empty()) name = parameter;
  SetVariable(ctx, AsciiUpperCase(name), value, statement + " Action");
}

// Runs a statement that reports nothing: its failures (a number parameter that is not a number,
// a failed operation, IIS 7 libraries that cannot be written) go to the debug log and the run
// goes on.
template <typename Steps>
void Unreported(DebugLog& log, std::string_view statement, Steps&& steps) {
  // A failure abandons the remaining steps, but what the steps had already done or assigned stays.
  try {
    steps();
  } catch (const std::exception& error) {
    log.Write(std::string(statement) + ": " + error.what());
  }
}

// Site, OfSite, Path and Name of Get and Set IIS Property; UseEx is the tail of parameter 3.
struct PropertyTarget {
  int32_t site = 0;
  bool of_site = false;
  std::string path;
  std::string name;
  // False when parameter 3 has no tail after the "|".
  bool use_ex = false;
};

// Numbers are parsed here, so a bad site number raises before any property is touched; callers
// wrap this in Unreported.
PropertyTarget ReadPropertyTarget(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  std::string site_text;
  std::string use_ex_text;
  // Parameter 3 is split before it is expanded: "2|1" gives site 2 with use_ex on. A "|" that
  // comes from a variable's value therefore does not separate, and the tail is read without
  // expansion.
  SplitAtSeparator(run.Param(3), site_text, use_ex_text, "|");
  PropertyTarget target;
  target.site = StrToInt(DoublyExpanded(ctx, site_text));
  target.of_site = TextToBool(DoublyExpanded(ctx, run.Param(1)));
  target.path = DoublyExpanded(ctx, run.Param(4));
  target.name = DoublyExpanded(ctx, run.Param(5));
  target.use_ex = !use_ex_text.empty() && TextToBool(use_ex_text);
  return target;
}

// The framework folder of an ASP.NET choice: 1, 2 and 3 name versions, any other text a folder.
std::string AspNetFolder(const std::string& choice) {
  // The choice "0" does not reach this function, since Create Virtual Folder takes it as no
  // registration.
  if (choice == "1") return "v1.1.4322";
  if (choice == "2") return "v2.0.50727";
  if (choice == "3") return "v4.0.30319";
  return choice;
}

// Registers ASP.NET of the chosen framework for the folder's metabase path with the
// framework's aspnet_regiis; a framework that is not there runs nothing.
void RegisterAspNet(const platform::Platform& seams, const std::string& choice,
                    const std::string& site, const std::string& folder) {
  // Site "1" with folder "shop" gives w3svc/1/Root/shop; an empty folder gives the site's own
  // root, w3svc/1/Root.
  const std::string metabase_path =
      "w3svc/" + site + "/" + (folder.empty() ? "Root" : "Root/" + folder);
  const std::string program = AddBackslash(seams.shell_folders->WindowsFolder()) +
                              "Microsoft.NET\\Framework\\" + AspNetFolder(choice) +
                              "\\aspnet_regiis.exe";
  // The metabase path is quoted so that a folder name with spaces stays one argument.
  seams.program_launcher->ShellExecuteWait(program, "-s \"" + metabase_path + "\"",
                                           ExtractFilePath(program), false, true,
                                           [] { return true; });
}

// The list is fetched outside Unreported, so an exception raised here is not caught by this
// statement.
void StatementGetIisSiteList(ScriptRun& run) {
  TakeIisHost(run.ctx);
  StoreIisResult(run.ctx, run.Param(1), IISGetSiteList(run.ctx), "Get IIS Site List");
}

// The site name is localized and then expanded twice before the lookup; the index is stored as
// decimal text.
void StatementGetIisSiteIndex(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  TakeIisHost(ctx);
  const int32_t index = IISGetSiteIndex(ctx, DoublyExpanded(ctx, run.LocalizedParam(1)));
  StoreIisResult(ctx, run.Param(2), std::to_string(index), "Get IIS Site Index");
}

void StatementGetIisProperty(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  TakeIisHost(ctx);
  // Preset so that a failure before a value is read, such as a site that is not a number, still
  // leaves the error value to store.
  std::string value = kIisErrorValue;
  {
    // The inner block ends the redirection guard before the result variable is written.
    const Wow64RedirectionOff redirection(ctx);
    Unreported(ctx.Log, "Get IIS Property", [&] {
      const PropertyTarget target = ReadPropertyTarget(run);
      IISGetProperty(ctx, target.site, target.of_site, target.path, target.name, value,
                     target.use_ex);
    });
  }
  StoreIisResult(ctx, run.Param(6), value, "Get IIS Property");
}

// The target is read before the new value in parameter 6 is expanded. A failure in either means
// IISSetProperty is not called.
void StatementSetIisProperty(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  TakeIisHost(ctx);
  const Wow64RedirectionOff redirection(ctx);
  Unreported(ctx.Log, "Set IIS Property", [&] {
    const PropertyTarget target = ReadPropertyTarget(run);
    IISSetProperty(ctx, target.site, target.of_site, target.path, target.name,
                   DoublyExpanded(ctx, run.Param(6)), target.use_ex);
  });
}

// All parameters are evaluated before IISCreateSite is entered, so a text that is not a number in
// parameter 7, 14 or 15 means that no site is created. The site number and ports are passed on as
// text and are not parsed here.
void StatementCreateIisSite(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  TakeIisHost(ctx);
  Unreported(ctx.Log, "Create IIS Site", [&] {
    const auto path = [&](int index) { return ExpandPath(ctx, run.Param(index)); };
    const auto truth = [&](int index) { return PathTruth(ctx, run.Param(index)); };
    const auto number = [&](int index) { return PathNumber(ctx, run.Param(index)); };
    IISCreateSite(ctx, {.ServerComment = DoublyExpanded(ctx, run.LocalizedParam(1)),
                        .SiteNumber = path(2),
                        .IpAddress = path(3),
                        .HostHeader = path(4),
                        .Port = path(5),
                        .SslPort = path(6),
                        .ConnectionTimeout = number(7),
                        .AllowKeepAlive = truth(8),
                        .EnableLogging = truth(9),
                        .EnableAsp = truth(10),
                        .EnableExe = truth(11),
                        .UnlimitedConnections = truth(12),
                        .ExtraSwitch = truth(13),
                        .MaxConnections = number(14),
                        .ServerSize = number(15)});
  });
}

void StatementCreateVirtualFolder(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  TakeIisHost(ctx);
  const Wow64RedirectionOff redirection(ctx);
  Unreported(ctx.Log, "Create Virtual Folder", [&] {
    const auto truth = [&](int index) { return PathTruth(ctx, run.Param(index)); };
    std::string application;
    std::string pool;
    // Unlike the property statements, this expands first and splits afterwards, so a variable may
    // supply both halves. Parameter 9 holds the application number and pool, parameter 10 the
    // execute permissions and ASP.NET choice: "1|3" means permissions 1 and the v4.0.30319
    // framework.
    SplitAtSeparator(ExpandPath(ctx, run.Param(9)), application, pool, "|");
    std::string permissions;
    std::string asp_net;
    SplitAtSeparator(ExpandPath(ctx, run.Param(10)), permissions, asp_net, "|");
    // A parameter without an ASP.NET half counts as "0", which skips the registration below.
    if (asp_net.empty()) asp_net = "0";
    const std::string folder = DoublyExpanded(ctx, Localized(run, 1, 1));
    // Kept as text because it is needed twice: as a number for the folder and as part of the
    // metabase path for ASP.NET.
    const std::string site = ExpandPath(ctx, run.Param(18));
    const bool created =
        IISCreateVirtualFolder(ctx, {.Path = folder,
                                     .Site = StrToInt(site),
                                     .PhysicalPath = ExpandPath(ctx, run.Param(2)),
                                     .AccessSource = truth(3),
                                     .AccessRead = truth(4),
                                     .AccessWrite = truth(5),
                                     .EnableDirBrowsing = truth(6),
                                     .EnableLogging = truth(7),
                                     .ContentIndexed = truth(8),
                                     .Application = StrToInt(application),
                                     .ExecutePermissions = StrToInt(permissions),
                                     .EnableDefaultDoc = TextToBool(run.Param(11)),
                                     .DefaultDoc = DoublyExpanded(ctx, Localized(run, 12, 2)),
                                     .DocFooter = DoublyExpanded(ctx, Localized(run, 13, 3)),
                                     .AuthAnonymous = truth(14),
                                     .AuthNTLM = truth(15),
                                     .AuthBasic = truth(16),
                                     .MimeMaps = ExpandPath(ctx, run.Param(17)),
                                     .AppPool = pool});
    // Registration refers to the folder just made, so it waits for a successful creation. It runs
    // inside Unreported too: an exception here is logged and the folder remains.
    if (created && asp_net != "0") RegisterAspNet(ctx.seams, asp_net, site, folder);
  });
}

// The number is parsed before the call, so a text that is not a number is logged and nothing is
// deleted.
void StatementDeleteIisSite(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  TakeIisHost(ctx);
  Unreported(ctx.Log, "Delete IIS Site",
             [&] { IISDeleteSite(ctx, PathNumber(ctx, run.Param(1))); });
}

// The folder path is expanded once here, while Create Virtual Folder localizes its path and
// expands it twice.
void StatementDeleteVirtualFolder(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  TakeIisHost(ctx);
  const Wow64RedirectionOff redirection(ctx);
  Unreported(ctx.Log, "Delete Virtual Folder", [&] {
    IISDeleteVirtualFolder(ctx, PathNumber(ctx, run.Param(1)), ExpandPath(ctx, run.Param(2)));
  });
}

// The site may be given through a variable, but the action in parameter 2 is parsed as written and
// has to be a literal number.
void StatementControlIisSite(ScriptRun& run) {
  RunContext& ctx = run.ctx;
  TakeIisHost(ctx);
  Unreported(ctx.Log, "Control IIS Site",
             [&] { IISControlSite(ctx, PathNumber(ctx, run.Param(1)), StrToInt(run.Param(2))); });
}

void StatementIisAnonymousUser(ScriptRun& run) {
  constexpr char kSource[] = "IIS Anonymous User Action";
  RunContext& ctx = run.ctx;
  TakeIisHost(ctx);
  const std::string name = run.Param(1);
  // Validation asks for a result name; should it still be empty, the statement ends without
  // querying IIS.
  if (name.empty()) return;
  // The variable is defined before the user is fetched, and UpdateVariable then fills it in. The
  // name is passed on as written, without StoreIisResult's stripping and upper-casing.
  DefineVariable(ctx, name, kSource);
  UpdateVariable(ctx, name, IISGetAnonymousUser(ctx), kSource);
}

}  // namespace

// The number given to ResultRequired has to match the parameter its statement stores into: 1, 2, 6
// and 1. The statements declared without a check have their parameters examined only when they
// run.
void AddIisStatements(StatementCatalogue& catalogue) {
  constexpr StatementFamily kFamily = StatementFamily::kIis;
  catalogue.Declare("Get IIS Site List", kFamily, StatementGetIisSiteList,
                    {.check = ResultRequired<1>});
  catalogue.Declare("Get IIS Site Index", kFamily, StatementGetIisSiteIndex,
                    {.check = ResultRequired<2>});
  // Its result variable is parameter 6 (parameter 1 is the site-or-folder switch).
  catalogue.Declare("Get IIS Property", kFamily, StatementGetIisProperty,
                    {.check = ResultRequired<6>});
  catalogue.Declare("Set IIS Property", kFamily, StatementSetIisProperty);
  catalogue.Declare("Create IIS Site", kFamily, StatementCreateIisSite);
  catalogue.Declare("Create Virtual Folder", kFamily, StatementCreateVirtualFolder);
  catalogue.Declare("Delete IIS Site", kFamily, StatementDeleteIisSite);
  catalogue.Declare("Delete Virtual Folder", kFamily, StatementDeleteVirtualFolder);
  catalogue.Declare("Control IIS Site", kFamily, StatementControlIisSite);
  catalogue.Declare("IIS Anonymous User", kFamily, StatementIisAnonymousUser,
                    {.check = ResultRequired<1>});
}

}  // namespace qex
