#include "setup/native/actions/service_actions.h"

#include <functional>
#include <string>
#include <vector>

#include "platform/services.h"
#include "setup/debug_log/debug_log.h"
#include "setup/integration/services/service_control.h"
#include "setup/native/actions/action_frame.h"
#include "setup/native/actions/native_description.h"
#include "setup/native/actions/native_header_files.h"
#include "setup/native/actions/native_registry_writes.h"
#include "setup/native/actions/place_native_file.h"
#include "setup/native/native_thread.h"
#include "setup/native/native_undo.h"
#include "setup/text/number_text.h"
#include "setup/text/path_texts.h"
#include "setup/variables/variables.h"

namespace qex {
namespace {

enum ServiceOperation { kStart = 0, kStop = 1, kStopAndDelete = 2 };

constexpr char kServicesKey[] = "SYSTEM\\CurrentControlSet\\Services\\";

std::string DescribeControlService(RunContext& ctx, int number) {
  const int operation = StrToIntDef(StatementParam(ctx.Script, number, 3), 0) % 3;
  return PrefixedDescription(ctx.Native, {PathParam(ctx, number, 2),
                                          std::to_string(operation < 0 ? operation + 3 : operation),
                                          StatementParam(ctx.Script, number, 4)});
}

// Waits while the service is `pending`; a cancel of the run ends the wait.
ServiceWaitEnd WaitForService(TNativeThread& thread, const std::string& name, uint32_t pending,
                              uint32_t wanted) {
  return WaitWhileServicePending(
      *thread.ctx().seams.services, *thread.ctx().seams.clock,
      [&] { return thread.control().Terminated(); }, name, pending, wanted);
}

// A step that waits for the service: `step` asks for the change (0 or its error code), then the
// wait follows when asked for. A cancel during the wait ends the step with `cancelled`.
StepEnd ServiceStep(TNativeThread& thread, const std::string& subject, bool wait, bool& cancelled,
                    const std::function<uint32_t()>& ask,
                    const std::function<ServiceWaitEnd()>& wait_for) {
  return RetryCodedStep(thread, subject, [&](uint32_t& code) {
    code = ask();
    if (code != 0) return false;
    if (!wait) return true;
    const ServiceWaitEnd end = wait_for();
    cancelled = end.cancelled;
    code = end.code;
    return cancelled || code == 0;
  });
}

// Sends the stop control (a service that is not running counts as stopped) and, with `wait`,
// waits until it is stopped.
StepEnd StopService(TNativeThread& thread, const std::string& name, const std::string& subject,
                    bool wait, bool& cancelled) {
  platform::Services& services = *thread.ctx().seams.services;
  return ServiceStep(
      thread, subject, wait, cancelled,
      [&] {
        const uint32_t code = services.Stop(name);
        return code == platform::kErrorServiceNotActive ? 0 : code;
      },
      [&] {
        return WaitForService(thread, name, platform::kServiceStopPending,
                              platform::kServiceStopped);
      });
}

// Deletes the service; one that is gone already counts as deleted.
StepEnd DeleteService(TNativeThread& thread, const std::string& name, const std::string& subject) {
  platform::Services& services = *thread.ctx().seams.services;
  return RetryCodedStep(thread, subject, [&](uint32_t& code) {
    code = services.Remove(name);
    return code == 0 || code == platform::kErrorServiceDoesNotExist ||
           code == platform::kErrorServiceMarkedForDelete;
  });
}

// Fields: service name, start argument, operation (0 start, 1 stop, 2 stop and delete), wait.
bool ControlService(TNativeThread& thread, const ActionFields& fields) {
  RunContext& ctx = thread.ctx();
  platform::Services& services = *ctx.seams.services;
  const std::string name = Field(fields, 0);
  const std::string argument = Field(fields, 1);
  const int operation = StrToIntDef(Field(fields, 2), kStart);
  const bool wait = TextToBool(Field(fields, 3));
  const std::string subject = name + ", " + argument;
  if (!thread.AddProgress(subject, 0)) return false;

  StepEnd end = RetryCodedStep(thread, subject, [&](uint32_t& code) {
    code = services.Probe(name);
    return code == 0;
  });
  if (end != StepEnd::kDone) return end != StepEnd::kStop;

  bool cancelled = false;
  if (operation == kStart) {
    // A service that runs already (or is starting) is where the start would take it.
    end = ServiceStep(
        thread, subject, wait, cancelled,
        [&] {
          const uint32_t code = services.Start(name, argument);
          return code == platform::kErrorServiceAlreadyRunning ? 0 : code;
        },
        [&] {
          return WaitForService(thread, name, platform::kServiceStartPending,
                                platform::kServiceRunning);
        });
  } else {
    end = StopService(thread, name, subject, wait, cancelled);
    if (end == StepEnd::kDone && !cancelled && operation == kStopAndDelete) {
      platform::ServiceStatus status;
      const uint32_t error = services.Query(name, status);
      // A service still stopping is deleted once it has stopped.
      if (error == 0 && (status.state == platform::kServiceStopped ||
                         status.state == platform::kServiceStopPending)) {
        end = DeleteService(thread, name, subject);
      } else {
        ctx.Log.Write("        < " + name + " is not stopped and stays installed >");
      }
    }
  }
  if (end == StepEnd::kStop || cancelled) return false;
  ctx.Log.Write("        < " + subject + " >");
  return true;
}

// Undoes a created service: stops it (waiting until it has stopped) and deletes it. A service
// that no longer exists counts as deleted.
bool UndoCreateService(TNativeThread& thread, const NativeUndoData& data) {
  if (data.empty()) return true;
  const std::string& name = data.front();
  platform::Services& services = *thread.ctx().seams.services;
  StepEnd end = RetryCodedStep(thread, name, [&](uint32_t& code) {
    code = services.Probe(name);
    return code == 0 || code == platform::kErrorServiceDoesNotExist;
  });
  if (end != StepEnd::kDone) return end != StepEnd::kStop;
  if (services.Probe(name) == platform::kErrorServiceDoesNotExist) return true;
  // A cancel ends only the wait: the service is deleted once it has stopped.
  bool cancelled = false;
  end = StopService(thread, name, name, true, cancelled);
  if (end == StepEnd::kStop) return false;
  end = DeleteService(thread, name, name);
  if (end == StepEnd::kDone) thread.ctx().Log.Write("        < " + name + " >");
  return end != StepEnd::kStop;
}

std::string DescribeInstallService(RunContext& ctx, int number) {
  std::vector<std::string> fields = {PathParam(ctx, number, 2)};
  for (int index : {7, 8, 11, 12}) fields.push_back(StatementParam(ctx.Script, number, index));
  for (int index : {13, 14, 15}) fields.push_back(ExpandedParam(ctx, number, index));
  return PrefixedDescription(ctx.Native, fields);
}

// The service the fields describe, its program being `program`.
platform::ServiceDefinition ServiceOf(const ActionFields& fields, const std::string& program) {
  platform::ServiceDefinition service;
  service.name = Field(fields, 1);
  service.display_name = Field(fields, 2);
  service.load_order_group = Field(fields, 4);
  service.dependencies = BuildDependencyList(Field(fields, 5));
  service.service_type =
      (Field(fields, 7) == "0" ? 16 : 32) | (TextToBool(Field(fields, 8)) ? 256 : 0);
  const std::string& start = Field(fields, 9);
  service.start_type = start == "0" ? 2 : start == "1" ? 3 : 4;
  const std::string& error_control = Field(fields, 10);
  service.error_control = error_control == "0" ? 0 : error_control == "1" ? 1 : 2;
  service.account = Field(fields, 11);
  service.password = Field(fields, 12);
  const std::string& arguments = Field(fields, 13);
  service.binary_path = "\"" + program + "\"" + (arguments.empty() ? "" : " " + arguments);
  return service;
}

// Fields: header, service name, display name, description, load order group, dependencies,
// target folder, process kind, interactive, start type, error control, account, password,
// arguments. The header's files go to the target folder, the first being the service's program;
// the service is made only when they are there.
bool InstallService(TNativeThread& thread, const ActionFields& fields) {
  RunContext& ctx = thread.ctx();
  const FileActionScope scope(thread);
  const std::string folder = AddBackslash(Field(fields, 6));
  const std::vector<NativeHeaderFile> files = NativeHeaderFiles(ctx, Field(fields, 0));
  PlaceEnd last = PlaceEnd::kFailed;
  for (const NativeHeaderFile& file : files) {
    const PlacedFile placed = PlaceNativeFile(
        thread, file.Source, folder + ExtractFileName(file.RelativePath), PlaceFileOptions{});
    if (placed.end == PlaceEnd::kStop) return false;
    last = placed.end;
  }
  // A program kept by the overwrite rule is in place all the same.
  if (last != PlaceEnd::kPlaced && last != PlaceEnd::kKept) return true;

  const platform::ServiceDefinition service =
      ServiceOf(fields, folder + ExtractFileName(files.front().RelativePath));
  const std::string& description = Field(fields, 3);
  const std::string subject = service.name + ", " + service.display_name + ", " + description;
  if (!thread.AddProgress(subject, 0)) return false;
  StepEnd end =
      LogUndoStep(thread, subject, [&] { return thread.LogUndo("Create Service", service.name); });
  if (end == StepEnd::kStop) return false;
  if (end == StepEnd::kDone) {
    end = RetryCodedStep(thread, subject, [&](uint32_t& code) {
      code = ctx.seams.services->Create(service);
      return code == 0;
    });
    if (end == StepEnd::kStop) return false;
    // A service this action did not make (one of that name was there) is not for the undo.
    if (end == StepEnd::kSkipped) thread.DropLastLogEntry();
  }
  if (!description.empty() &&
      !WriteRegistryString(thread, platform::RootKey::kLocalMachine, kServicesKey + service.name,
                           "Description", description, false)) {
    return false;
  }
  ctx.Log.Write("        < " + subject + " >");
  return true;
}

}  // namespace

void AddServiceActions(NativeActionTable& table) {
  table.actions["Control Service"] = {DescribeControlService, FramedAction(ControlService),
                                      nullptr};
  table.actions["Install Service"] = {DescribeInstallService, FramedAction(InstallService),
                                      nullptr};
  table.inverses["Delete Service"] = {false,
                                      [](TNativeThread&, const NativeUndoData& data) {
                                        return data.empty() ? std::string("Delete Service")
                                                            : data.front();
                                      },
                                      UndoCreateService};
}

}  // namespace qex
