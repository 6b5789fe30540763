// A library that is no module: it lacks "Initialize".

extern "C" __declspec(dllexport) void Finalize() {}
