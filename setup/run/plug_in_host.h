#pragma once

namespace qex {

// What the run asks of the plug-in libraries.
class PlugInHost {
 public:
  virtual ~PlugInHost() = default;

  // Runs the plug-in statement `statement_index` (0-based) through its library. False when the
  // run must end.
  virtual bool RunPlugInStatement(int statement_index) = 0;
};

}  // namespace qex
