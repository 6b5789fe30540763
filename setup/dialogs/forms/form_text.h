#pragma once

#include <string>
#include <string_view>

#include "setup/dialogs/forms/form_stream.h"
#include "setup/text/exceptions.h"

namespace qex {

// A readable text form of a form stream, for authoring dialogs in tests, fixtures and the demo
// (compiled to `.wzd` by tools/wzdc). Syntax:
//
//   object Welcome: TPoolTemplate          component: `object`, `inherited` (ffInherited) or
//     Caption = 'Welcome'#13#10'to setup'  `inline` (ffInline); `Name: TClass` or just `TClass`;
//     Font.Style = [fsBold, fsItalic]      an optional child position `[n]` after the class
//     OnShow = FormShow
//     object CheckBox1: TRzCheckBox        properties, then children, then `end`
//       Checked = True
//     end
//   end
//
// Values, with the tag each gets:
//   12, -3, $FF          the narrowest of vaInt8 / vaInt16 / vaInt32 / vaInt64
//   1.5, 2E3             vaExtended; with suffix s: vaSingle, c: vaCurrency, d: vaDate
//   'it''s'#9'x' + 'y'   vaString (vaLString beyond 255 bytes; vaWString when a #n is above 255,
//                        the quoted bytes then taken as code units 0-255); `+` joins pieces
//   True, False, nil     vaTrue, vaFalse, vaNil (any case)
//   alClient, Form.Btn   vaIdent (dots allowed)
//   [akLeft, akTop]      vaSet
//   ('a' 'b' 3)          vaList
//   {0A1B 2C}            vaBinary (hex digits, blanks ignored)
//   <item Caption = 'x' end  item [2] end>
//                        vaCollection; `item [n]` gives the item an order value
class EFormTextError : public Exception {
 public:
  EFormTextError(int line, const std::string& message);
  int line() const { return line_; }

 private:
  int line_;
};

FormComponent CompileFormText(std::string_view text);

}  // namespace qex
