#pragma once

#include <string>

namespace platform {

// Whether Windows Installer may know the product: false only when none of the registry keys where
// it registers a product (per machine, per user, managed, and each user's installed products)
// holds the product code. Answering that from the registry spares loading msi.dll, which brings a
// dozen libraries with it (WinINet and URL monikers among them), for a product never installed.
bool MayBeKnownToInstaller(const std::string& product_code);

}  // namespace platform
