/*
 * Gives a HANDLE a single owner: moving leaves the source null, so the destructor, reset() or a
 * move assignment closes it once.
 */
#pragma once

#include <windows.h>

#include <utility>

namespace platform {

// Owns a kernel handle; closes it once.
class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE h) : h_(h) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  Handle(Handle&& other) noexcept : h_(std::exchange(other.h_, nullptr)) {}
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      reset();
      h_ = std::exchange(other.h_, nullptr);
    }
    return *this;
  }
  ~Handle() { reset(); }

  HANDLE get() const { return h_; }
  // Windows calls report failure as null or as INVALID_HANDLE_VALUE, depending on the function;
  // both count as empty.
  bool valid() const { return h_ != nullptr && h_ != INVALID_HANDLE_VALUE; }
  void reset() {
    if (valid()) CloseHandle(h_);
    h_ = nullptr;
  }

 private:
  HANDLE h_ = nullptr;
};

}  // namespace platform
