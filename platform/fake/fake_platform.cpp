/*
 * Holds the definitions of FakePlatform's defaulted constructor and destructor.
 */
#include "platform/fake/fake_platform.h"

namespace platform {

FakePlatform::FakePlatform() = default;
FakePlatform::~FakePlatform() = default;

}  // namespace platform
