#pragma once

namespace framework {

// Ties a module library to the API object of the program that loaded it: the library's own
// VqAPI then reaches the program's object. Called first in "Initialize"; DisconnectFromHost
// last in "Finalize". False when the program exports no API object.
bool ConnectToHost();
void DisconnectFromHost();

}  // namespace framework
