/*
 * Registers COM libraries and servers, choosing the way by file extension. RegisterLibrary turns
 * the exception of a failed server start into a log line and false, while direct callers of
 * RegisterExeServer receive that exception.
 */
#include "setup/system/library_registration.h"

#include "setup/debug_log/debug_log.h"
#include "setup/text/exceptions.h"
#include "setup/text/path_texts.h"
#include "setup/text/text.h"

namespace qex {

bool RegisterExeServer(RunContext& ctx, const std::string& file, bool register_it) {
  const std::string command = "\"" + file + "\"" + (register_it ? " /regserver" : " /unregserver");
  if (!ctx.seams.processes->StartDetached(command)) {
    throw Exception("Cannot start " + command);
  }
  return true;
}

bool RegisterLibrary(RunContext& ctx, const std::string& file, bool register_it) {
  const std::string extension = AsciiUpperCase(ExtensionWithoutDot(file));
  // All three ways run inside the try, so an Exception from any of them ends as a logged failure.
  try {
    if (extension == "TLB") return ctx.seams.com_servers->RegisterTypeLibrary(file, register_it);
    if (extension == "EXE") return RegisterExeServer(ctx, file, register_it);
    return ctx.seams.com_servers->CallServerRegistration(file, register_it);
  } catch (const Exception& error) {
    WriteDebugLog(ctx, std::string("Register Library: ") + error.what());
    return false;
  }
}

}  // namespace qex
