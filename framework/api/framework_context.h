#pragma once

namespace platform {
class MessageBoxes;
}

namespace framework {

struct IVqAPI;

// What the framework's code reaches without being handed it: the API object (the counted
// reference VqAPI, nil before it is made and after it is released) and the message boxes the
// framework shows. ScopedVqAPI sets both for the life of the program.
struct FrameworkContext {
  IVqAPI* VqAPI = nullptr;
  platform::MessageBoxes* message_boxes = nullptr;
};

FrameworkContext& Framework();

inline IVqAPI* VqAPI() { return Framework().VqAPI; }

}  // namespace framework
