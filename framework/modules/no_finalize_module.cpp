// A module library without "Finalize": nothing to finish when it is unloaded.

extern "C" __declspec(dllexport) void Initialize() {}
