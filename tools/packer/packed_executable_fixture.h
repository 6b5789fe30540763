#pragma once

namespace qex::packer {

// A small setup source for the packed-executable tests.
inline constexpr char kPackedFixtureSource[] = R"([product]
code = {11111111-2222-3333-4444-555555555555}
title = Fixture
code page = 1252

[constants]
TITLE = Fixture

[statements]
Set Variable
  |NAME
  |$
Display Dialog
  header = 0A1B2C3D
  |welcome
)";

}  // namespace qex::packer
