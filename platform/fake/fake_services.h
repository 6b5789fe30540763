#pragma once

#include <map>
#include <utility>
#include <vector>

#include "platform/services.h"

namespace platform {

// Services by machine and name with their states.
class FakeServices : public Services {
 public:
  std::optional<uint32_t> CurrentState(const std::string& machine,
                                       const std::string& service) override {
    auto it = states.find({machine, service});
    if (it == states.end()) return std::nullopt;
    return it->second;
  }

  // A service of this machine and how it answers the service manager.
  struct Service {
    ServiceDefinition definition;
    ServiceStatus status{kServiceStopped, 0};
    // The error a start or a stop fails with (0: it is accepted).
    uint32_t start_error = 0;
    uint32_t stop_error = 0;
    // Status queries that still answer "pending" after a start or stop; then the service is in
    // the state below (with its exit code).
    int pending_queries = 0;
    ServiceStatus after_start{kServiceRunning, 0};
    std::vector<std::string> start_arguments;
    // Deleted while running: it goes once it has stopped.
    bool marked_for_delete = false;
  };

  uint32_t Probe(const std::string& name) override {
    if (manager_error != 0) return manager_error;
    return services.contains(name) ? 0 : kErrorServiceDoesNotExist;
  }

  uint32_t Create(const ServiceDefinition& service) override {
    if (manager_error != 0) return manager_error;
    if (create_error != 0) return create_error;
    if (services.contains(service.name)) return kErrorServiceExists;
    services[service.name].definition = service;
    return 0;
  }

  uint32_t Start(const std::string& name, const std::string& argument) override {
    Service* service = Find(name);
    if (service == nullptr) return Missing();
    if (service->start_error != 0) return service->start_error;
    if (service->status.state != kServiceStopped) return kErrorServiceAlreadyRunning;
    service->start_arguments.push_back(argument);
    pending_[name] = service->pending_queries;
    service->status = service->pending_queries > 0 ? ServiceStatus{kServiceStartPending, 0}
                                                   : service->after_start;
    return 0;
  }

  uint32_t Stop(const std::string& name) override {
    Service* service = Find(name);
    if (service == nullptr) return Missing();
    if (service->stop_error != 0) return service->stop_error;
    if (service->status.state == kServiceStopped) return kErrorServiceNotActive;
    pending_[name] = service->pending_queries;
    service->status = service->pending_queries > 0 ? ServiceStatus{kServiceStopPending, 0}
                                                   : ServiceStatus{kServiceStopped, 0};
    ++stops;
    GoneWhenStopped(name);
    return 0;
  }

  uint32_t Query(const std::string& name, ServiceStatus& status) override {
    Service* service = Find(name);
    if (service == nullptr) return Missing();
    ++queries;
    int& pending = pending_[name];
    if (pending > 0 && --pending == 0) {
      service->status = service->status.state == kServiceStartPending
                            ? service->after_start
                            : ServiceStatus{kServiceStopped, 0};
    }
    status = service->status;
    GoneWhenStopped(name);
    return 0;
  }

  // Like Windows, a service that is not stopped is only marked and goes once it has stopped.
  uint32_t Remove(const std::string& name) override {
    Service* service = Find(name);
    if (service == nullptr) return Missing();
    if (service->marked_for_delete) return kErrorServiceMarkedForDelete;
    service->marked_for_delete = true;
    GoneWhenStopped(name);
    return 0;
  }

  std::map<std::pair<std::string, std::string>, uint32_t> states;
  std::map<std::string, Service> services;
  // The service manager cannot be opened (0: it can).
  uint32_t manager_error = 0;
  uint32_t create_error = 0;
  int queries = 0;
  int stops = 0;

 private:
  Service* Find(const std::string& name) {
    if (manager_error != 0) return nullptr;
    auto it = services.find(name);
    return it == services.end() ? nullptr : &it->second;
  }
  void GoneWhenStopped(const std::string& name) {
    auto it = services.find(name);
    if (it != services.end() && it->second.marked_for_delete &&
        it->second.status.state == kServiceStopped) {
      services.erase(it);
    }
  }
  uint32_t Missing() const {
    return manager_error != 0 ? manager_error : kErrorServiceDoesNotExist;
  }

  std::map<std::string, int> pending_;
};

}  // namespace platform
