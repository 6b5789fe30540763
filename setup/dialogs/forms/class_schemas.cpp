/*
 * Holds the constant tables that describe the component classes a dialog file may name, and the
 * lookups over them. Identifier lists and named values build property types; entries pair a
 * property name with a type and a default as text; groups of entries are combined into one schema
 * per class. Callers find a schema by class name, test its ancestry or flatten its groups into one
 * property list. Group order matters there: when a name occurs in several groups the first entry
 * wins, which is how a class replaces a shared default. The tables have static storage, so
 * pointers into them stay valid.
 */
#include "setup/dialogs/forms/class_schemas.h"

#include "setup/text/text.h"

namespace qex {

namespace {

using K = PropertyKind;
using Group = std::span<const PropertySchema>;

// ---- Types --------------------------------------------------------------------------------------

constexpr const char* kSchemaBooleanIds[] = {"False", "True"};

// These types are shared by address: each property entry points at one of them, so they must be
// declared before the groups that use them.
constexpr PropertyType kInteger{K::kInteger, "Integer"};
// Boolean is backed by an identifier list like an enumeration, with False at position 0 and True
// at position 1.
constexpr PropertyType kBoolean{K::kBoolean, "Boolean", kSchemaBooleanIds};
constexpr PropertyType kString{K::kString, "string"};
constexpr PropertyType kChar{K::kChar, "Char"};
constexpr PropertyType kEvent{K::kEvent, "TNotifyEvent"};
constexpr PropertyType kComponentRef{K::kComponent, "TComponent"};
constexpr PropertyType kName{K::kName, "TComponentName"};
constexpr PropertyType kStrings{K::kStrings, "TStrings"};
constexpr PropertyType kBinary{K::kBinary, ""};

// Plain colours are stored as blue, green, red from the high byte down, so clRed is 0x0000FF and
// clSkyBlue, 0xF0CAA6, has red A6, green CA and blue F0. The system colours are the same 32 bits
// read as signed numbers: clBtnFace is -16777216 + 15 = -16777201. Index 25 has no entry, so the
// values jump from -16777192 to -16777190.
constexpr NamedValue kColors[] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
    // System colours: $FF000000 + the COLOR_ index.
    {"clScrollBar", -16777216},
    {"clBackground", -16777215},
    {"clActiveCaption", -16777214},
    {"clInactiveCaption", -16777213},
    {"clMenu", -16777212},
    {"clWindow", -16777211},
    {"clWindowFrame", -16777210},
    {"clMenuText", -16777209},
    {"clWindowText", -16777208},
    {"clCaptionText", -16777207},
    {"clActiveBorder", -16777206},
    {"clInactiveBorder", -16777205},
    {"clAppWorkSpace", -16777204},
    {"clHighlight", -16777203},
    {"clHighlightText", -16777202},
    {"clBtnFace", -16777201},
    {"clBtnShadow", -16777200},
    {"clGrayText", -16777199},
    {"clBtnText", -16777198},
    {"clInactiveCaptionText", -16777197},
    {"clBtnHighlight", -16777196},
    {"cl3DDkShadow", -16777195},
    {"cl3DLight", -16777194},
    {"clInfoText", -16777193},
    {"clInfoBk", -16777192},
    {"clHotLight", -16777190},
    {"clGradientActiveCaption", -16777189},
    {"clGradientInactiveCaption", -16777188},
    {"clMenuHighlight", -16777187},
    {"clMenuBar", -16777186},
};
// The empty braces stand where an enumeration has its identifier list; a named integer takes its
// names from the NamedValue table instead, because its values are not positions in a list.
constexpr PropertyType kColor{K::kNamedInteger, "TColor", {}, kColors, true};

// The values run downwards from 0 and have a gap at -5, so each name carries its number
// explicitly. Reordering the rows does not change what a name means.
constexpr NamedValue kCursors[] = {
    {"crDefault", 0},     {"crNone", -1},     {"crArrow", -2},      {"crCross", -3},
    {"crIBeam", -4},      {"crSizeNESW", -6}, {"crSizeNS", -7},     {"crSizeNWSE", -8},
    {"crSizeWE", -9},     {"crUpArrow", -10}, {"crHourGlass", -11}, {"crDrag", -12},
    {"crNoDrop", -13},    {"crHSplit", -14},  {"crVSplit", -15},    {"crMultiDrag", -16},
    {"crSQLWait", -17},   {"crNo", -18},      {"crAppStart", -19},  {"crHelp", -20},
    {"crHandPoint", -21}, {"crSizeAll", -22},
};
constexpr PropertyType kCursor{K::kNamedInteger, "TCursor", {}, kCursors};

// The numbers are the Windows character set codes, which are sparse and lie between 0 and 255.
constexpr NamedValue kCharsets[] = {
    {"ANSI_CHARSET", 0},      {"DEFAULT_CHARSET", 1},    {"SYMBOL_CHARSET", 2},
    {"MAC_CHARSET", 77},      {"SHIFTJIS_CHARSET", 128}, {"HANGEUL_CHARSET", 129},
    {"JOHAB_CHARSET", 130},   {"GB2312_CHARSET", 134},   {"CHINESEBIG5_CHARSET", 136},
    {"GREEK_CHARSET", 161},   {"TURKISH_CHARSET", 162},  {"VIETNAMESE_CHARSET", 163},
    {"HEBREW_CHARSET", 177},  {"ARABIC_CHARSET", 178},   {"BALTIC_CHARSET", 186},
    {"RUSSIAN_CHARSET", 204}, {"THAI_CHARSET", 222},     {"EASTEUROPE_CHARSET", 238},
    {"OEM_CHARSET", 255},
};
constexpr PropertyType kCharset{K::kNamedInteger, "TFontCharset", {}, kCharsets};

// Declares two constants: the identifier array, named by adding Ids to the variable, and the type
// built from it. QEX_ENUM(kTickStyle, ...) gives kTickStyleIds and kTickStyle. No numbers are
// stored, so an identifier's position is its only ordinal, and inserting one in the middle shifts
// all that follow.
#define QEX_ENUM(var, type_name, ...)               \
  constexpr const char* var##Ids[] = {__VA_ARGS__}; \
  constexpr PropertyType var { K::kEnumeration, type_name, var##Ids }
// Has the same shape as QEX_ENUM but marks the type as a set, whose value is a bracketed list of
// identifiers, such as [akLeft,akTop], and may be empty, as in [].
#define QEX_SET(var, type_name, ...)                \
  constexpr const char* var##Ids[] = {__VA_ARGS__}; \
  constexpr PropertyType var { K::kSet, type_name, var##Ids }

// Lists must keep the declaration order of the VCL type, not an alphabetical or visual one:
// alBottom comes before alLeft and is therefore at position 2.
QEX_ENUM(kAlign, "TAlign", "alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient",
         "alCustom");
QEX_SET(kAnchors, "TAnchors", "akLeft", "akTop", "akRight", "akBottom");
QEX_ENUM(kDragMode, "TDragMode", "dmManual", "dmAutomatic");
QEX_SET(kFontStyles, "TFontStyles", "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut");
QEX_ENUM(kFontPitch, "TFontPitch", "fpDefault", "fpVariable", "fpFixed");
// Centre comes last, so taCenter is at position 2 and taRightJustify at 1.
QEX_ENUM(kAlignment, "TAlignment", "taLeftJustify", "taRightJustify", "taCenter");
QEX_ENUM(kTextLayout, "TTextLayout", "tlTop", "tlCenter", "tlBottom");
QEX_ENUM(kBorderStyle, "TBorderStyle", "bsNone", "bsSingle");
// A form has a border type of its own. bsNone and bsSingle also occur in TBorderStyle, and other
// lists reuse the bs prefix, so an identifier has a meaning only together with the type of its
// property.
QEX_ENUM(kFormBorderStyle, "TFormBorderStyle", "bsNone", "bsSingle", "bsSizeable", "bsDialog",
         "bsToolWindow", "bsSizeToolWin");
QEX_SET(kBorderIcons, "TBorderIcons", "biSystemMenu", "biMinimize", "biMaximize", "biHelp");
QEX_ENUM(kPosition, "TPosition", "poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
         "poScreenCenter", "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter");
QEX_ENUM(kWindowState, "TWindowState", "wsNormal", "wsMinimized", "wsMaximized");
// The fs prefix is shared with the font styles, which is another reason to look up an identifier
// within a single type.
QEX_ENUM(kFormStyle, "TFormStyle", "fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop");
QEX_ENUM(kEditCharCase, "TEditCharCase", "ecNormal", "ecUpperCase", "ecLowerCase");
QEX_ENUM(kScrollStyle, "TScrollStyle", "ssNone", "ssHorizontal", "ssVertical", "ssBoth");
QEX_ENUM(kCheckBoxState, "TCheckBoxState", "cbUnchecked", "cbChecked", "cbGrayed");
QEX_ENUM(kListBoxStyle, "TListBoxStyle", "lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable",
         "lbVirtual", "lbVirtualOwnerDraw");
QEX_ENUM(kComboBoxStyle, "TComboBoxStyle", "csDropDown", "csSimple", "csDropDownList",
         "csOwnerDrawFixed", "csOwnerDrawVariable");
QEX_ENUM(kPanelBevel, "TPanelBevel", "bvNone", "bvLowered", "bvRaised", "bvSpace");
QEX_ENUM(kBitBtnKind, "TBitBtnKind", "bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo",
         "bkClose", "bkAbort", "bkRetry", "bkIgnore", "bkAll");
QEX_ENUM(kButtonLayout, "TButtonLayout", "blGlyphLeft", "blGlyphRight", "blGlyphTop",
         "blGlyphBottom");
QEX_ENUM(kBrushStyle, "TBrushStyle", "bsSolid", "bsClear", "bsHorizontal", "bsVertical",
         "bsFDiagonal", "bsBDiagonal", "bsCross", "bsDiagCross");
QEX_ENUM(kPenStyle, "TPenStyle", "psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot",
         "psClear", "psInsideFrame");
QEX_ENUM(kShapeType, "TShapeType", "stRectangle", "stSquare", "stRoundRect", "stRoundSquare",
         "stEllipse", "stCircle");
QEX_ENUM(kBevelShape, "TBevelShape", "bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine",
         "bsRightLine", "bsSpacer");
QEX_ENUM(kBevelStyle, "TBevelStyle", "bsLowered", "bsRaised");
QEX_ENUM(kStaticBorderStyle, "TStaticBorderStyle", "sbsNone", "sbsSingle", "sbsSunken");
QEX_ENUM(kGaugeKind, "TGaugeKind", "gkText", "gkHorizontalBar", "gkVerticalBar", "gkPie",
         "gkNeedle");
QEX_ENUM(kTabPosition, "TTabPosition", "tpTop", "tpBottom", "tpLeft", "tpRight");
QEX_ENUM(kTabStyle, "TTabStyle", "tsTabs", "tsButtons", "tsFlatButtons");
QEX_ENUM(kTrackBarOrientation, "TTrackBarOrientation", "trHorizontal", "trVertical");
QEX_ENUM(kTickMark, "TTickMark", "tmBottomRight", "tmTopLeft", "tmBoth");
QEX_ENUM(kTickStyle, "TTickStyle", "tsNone", "tsAuto", "tsManual");
QEX_ENUM(kProgressBarOrientation, "TProgressBarOrientation", "pbHorizontal", "pbVertical");
QEX_ENUM(kUDOrientation, "TUDOrientation", "udHorizontal", "udVertical");
QEX_ENUM(kUDAlignButton, "TUDAlignButton", "udLeft", "udRight");
QEX_ENUM(kCommonAVI, "TCommonAVI", "aviNone", "aviFindFolder", "aviFindFile", "aviFindComputer",
         "aviCopyFiles", "aviCopyFile", "aviRecycleFile", "aviEmptyRecycle", "aviDeleteFile");
QEX_ENUM(kSortType, "TSortType", "stNone", "stData", "stText", "stBoth");
// The first six identifiers stand in the order of the DOS attribute bits: ftReadOnly at position 0
// matches bit value 1, ftDirectory at position 4 matches 16 and ftArchive at position 5 matches
// 32.
QEX_SET(kFileType, "TFileType", "ftReadOnly", "ftHidden", "ftSystem", "ftVolumeID", "ftDirectory",
        "ftArchive", "ftNormal");
QEX_ENUM(kTextCase, "TTextCase", "tcLowerCase", "tcUpperCase");
QEX_ENUM(kHtmlBorderStyle, "THTMLBorderStyle", "htFocused", "htNone", "htSingle");

#undef QEX_ENUM
#undef QEX_SET

// A class type stands for a nested object. Its own entry has a null default, as there is no single
// text for it, and the values inside it are separate entries with dotted names, such as Font and
// then Font.Color.
constexpr PropertyType kFontClass{K::kClass, "TFont"};
constexpr PropertyType kConstraintsClass{K::kClass, "TSizeConstraints"};
constexpr PropertyType kPictureClass{K::kClass, "TPicture"};
constexpr PropertyType kBitmapClass{K::kClass, "TBitmap"};
constexpr PropertyType kBrushClass{K::kClass, "TBrush"};
constexpr PropertyType kPenClass{K::kClass, "TPen"};
constexpr PropertyType kTreeNodesClass{K::kClass, "TTreeNodes"};
constexpr PropertyType kPngClass{K::kClass, "TPngImage"};
constexpr PropertyType kGlassFrameClass{K::kClass, "TGlassFrame"};

// ---- Shared groups ------------------------------------------------------------------------------

constexpr PropertySchema kComponentProps[] = {
    {"Name", &kName, ""},
    {"Tag", &kInteger, "0"},
};

// Shared by windowed and graphic controls. The zero sizes are only a fallback: classes with a
// fixed initial size give Width and Height in a group that is listed earlier. Reference and event
// entries have an empty text as default, while the Constraints object has null.
constexpr PropertySchema kControlProps[] = {
    {"Left", &kInteger, "0"},
    {"Top", &kInteger, "0"},
    {"Width", &kInteger, "0"},
    {"Height", &kInteger, "0"},
    {"Align", &kAlign, "alNone"},
    {"Anchors", &kAnchors, "[akLeft,akTop]"},
    {"Constraints", &kConstraintsClass, nullptr},
    {"Constraints.MaxHeight", &kInteger, "0"},
    {"Constraints.MaxWidth", &kInteger, "0"},
    {"Constraints.MinHeight", &kInteger, "0"},
    {"Constraints.MinWidth", &kInteger, "0"},
    {"Cursor", &kCursor, "crDefault"},
    {"DragMode", &kDragMode, "dmManual"},
    {"Enabled", &kBoolean, "True"},
    {"HelpContext", &kInteger, "0"},
    {"Hint", &kString, ""},
    {"ParentShowHint", &kBoolean, "True"},
    {"PopupMenu", &kComponentRef, ""},
    {"ShowHint", &kBoolean, "False"},
    {"Visible", &kBoolean, "True"},
    {"OnClick", &kEvent, ""},
    {"OnDblClick", &kEvent, ""},
    {"OnMouseDown", &kEvent, ""},
    {"OnMouseMove", &kEvent, ""},
    {"OnMouseUp", &kEvent, ""},
};

// Covers colour as well as font, so a class without this group has no Color entry unless it adds
// one. Font.Height is negative because it gives the character height without internal leading: 8
// points at 96 pixels per inch is 8 * 96 / 72 = 10.67, rounded to 11 and stored as -11.
constexpr PropertySchema kFontProps[] = {
    {"Color", &kColor, "clBtnFace"},          {"ParentColor", &kBoolean, "True"},
    {"Font", &kFontClass, nullptr},           {"Font.Charset", &kCharset, "DEFAULT_CHARSET"},
    {"Font.Color", &kColor, "clWindowText"},  {"Font.Height", &kInteger, "-11"},
    {"Font.Name", &kString, "MS Sans Serif"}, {"Font.Pitch", &kFontPitch, "fpDefault"},
    {"Font.Style", &kFontStyles, "[]"},       {"ParentFont", &kBoolean, "True"},
};

// TabStop is False here, so each class that takes part in tabbing by default needs a True entry in
// an earlier group. TabOrder -1 means that no position has been given.
constexpr PropertySchema kWinControlProps[] = {
    {"TabOrder", &kInteger, "-1"}, {"TabStop", &kBoolean, "False"},
    {"Ctl3D", &kBoolean, "True"},  {"ParentCtl3D", &kBoolean, "True"},
    {"OnEnter", &kEvent, ""},      {"OnExit", &kEvent, ""},
    {"OnKeyDown", &kEvent, ""},    {"OnKeyPress", &kEvent, ""},
    {"OnKeyUp", &kEvent, ""},
};

// Edits, lists and the like: white, tab stops, a change event.
constexpr PropertySchema kInputProps[] = {
    {"Color", &kColor, "clWindow"},
    {"ParentColor", &kBoolean, "False"},
    {"TabStop", &kBoolean, "True"},
    {"OnChange", &kEvent, ""},
};

// PasswordChar uses the Pascal notation for a character code; #0 is the null character, with which
// an edit shows its text unmasked.
constexpr PropertySchema kEditProps[] = {
    {"Text", &kString, ""},
    {"AutoSelect", &kBoolean, "True"},
    {"AutoSize", &kBoolean, "True"},
    {"BorderStyle", &kBorderStyle, "bsSingle"},
    {"CharCase", &kEditCharCase, "ecNormal"},
    {"HideSelection", &kBoolean, "True"},
    {"MaxLength", &kInteger, "0"},
    {"PasswordChar", &kChar, "#0"},
    {"ReadOnly", &kBoolean, "False"},
};

// The content is the string list Lines, with no default text; unlike the edit group there is no
// Text entry. The group serves both TMemo and TRichEdit.
constexpr PropertySchema kMemoProps[] = {
    {"Lines", &kStrings, nullptr},
    {"Alignment", &kAlignment, "taLeftJustify"},
    {"BorderStyle", &kBorderStyle, "bsSingle"},
    {"HideSelection", &kBoolean, "True"},
    {"MaxLength", &kInteger, "0"},
    {"ReadOnly", &kBoolean, "False"},
    {"ScrollBars", &kScrollStyle, "ssNone"},
    {"WantReturns", &kBoolean, "True"},
    {"WantTabs", &kBoolean, "False"},
    {"WordWrap", &kBoolean, "True"},
};

// Shared by the plain, checked and file list boxes. ExtendedSelect is True although MultiSelect is
// False; in VCL it takes effect only once MultiSelect is turned on.
constexpr PropertySchema kListProps[] = {
    {"Items", &kStrings, nullptr},
    {"BorderStyle", &kBorderStyle, "bsSingle"},
    {"Columns", &kInteger, "0"},
    {"ExtendedSelect", &kBoolean, "True"},
    {"IntegralHeight", &kBoolean, "False"},
    {"ItemHeight", &kInteger, "13"},
    {"MultiSelect", &kBoolean, "False"},
    {"Sorted", &kBoolean, "False"},
    {"Style", &kListBoxStyle, "lbStandard"},
};

// Used by TGroupBox alone; the other classes with a caption name it within their own group.
constexpr PropertySchema kCaptionProps[] = {
    {"Caption", &kString, ""},
};

// Layout here is the vertical text position. The glyph group has a Layout too, but with the type
// kButtonLayout, so the two groups must not be combined in one class: the later Layout would be
// dropped.
constexpr PropertySchema kLabelProps[] = {
    {"Caption", &kString, ""},           {"Alignment", &kAlignment, "taLeftJustify"},
    {"AutoSize", &kBoolean, "True"},     {"FocusControl", &kComponentRef, ""},
    {"Layout", &kTextLayout, "tlTop"},   {"ShowAccelChar", &kBoolean, "True"},
    {"Transparent", &kBoolean, "False"}, {"WordWrap", &kBoolean, "False"},
};

// Listed ahead of the windowed group so that TabStop becomes True. ModalResult 0 is the VCL value
// for no result, with which a click does not close a modal form by itself.
constexpr PropertySchema kButtonProps[] = {
    {"Caption", &kString, ""},       {"Cancel", &kBoolean, "False"},
    {"Default", &kBoolean, "False"}, {"ModalResult", &kInteger, "0"},
    {"TabStop", &kBoolean, "True"},
};

// The bitmap is described by two entries: Glyph for the object and Glyph.Data for its bytes, both
// without default text. Margin -1 is a marker, not a distance: glyph and caption are then centred
// together.
constexpr PropertySchema kGlyphProps[] = {
    {"Glyph", &kBitmapClass, nullptr},
    {"Glyph.Data", &kBinary, nullptr},
    {"Layout", &kButtonLayout, "blGlyphLeft"},
    {"Margin", &kInteger, "-1"},
    {"NumGlyphs", &kInteger, "1"},
    {"Spacing", &kInteger, "4"},
};

constexpr PropertySchema kPictureProps[] = {
    {"Picture", &kPictureClass, nullptr}, {"Picture.Data", &kBinary, nullptr},
    {"AutoSize", &kBoolean, "False"},     {"Center", &kBoolean, "False"},
    {"Proportional", &kBoolean, "False"}, {"Stretch", &kBoolean, "False"},
    {"Transparent", &kBoolean, "False"},
};

// Each of the four button states has an object entry and a binary entry. The 36 by 36 size and the
// True TabStop work only because this group precedes the control groups, whose entries for the
// same names would otherwise win.
constexpr PropertySchema kPngButtonProps[] = {
    {"PngImage", &kPngClass, nullptr},
    {"PngImage.Data", &kBinary, nullptr},
    {"PngImageDisabled", &kPngClass, nullptr},
    {"PngImageDisabled.Data", &kBinary, nullptr},
    {"PngImageDown", &kPngClass, nullptr},
    {"PngImageDown.Data", &kBinary, nullptr},
    {"PngImageHot", &kPngClass, nullptr},
    {"PngImageHot.Data", &kBinary, nullptr},
    {"Width", &kInteger, "36"},
    {"Height", &kInteger, "36"},
    {"TabStop", &kBoolean, "True"},
};

constexpr PropertySchema kShellListOwn[] = {
    {"OnFolderChanged", &kEvent, ""},
};

// ---- Classes' own entries -----------------------------------------------------------------------

constexpr PropertySchema kFormOwn[] = {
    {"Caption", &kString, ""},
    {"ClientWidth", &kInteger, "0"},
    {"ClientHeight", &kInteger, "0"},
    {"AutoScroll", &kBoolean, "True"},
    {"BorderIcons", &kBorderIcons, "[biSystemMenu,biMinimize,biMaximize]"},
    {"BorderStyle", &kFormBorderStyle, "bsSizeable"},
    {"DoubleBuffered", &kBoolean, "False"},
    {"FormStyle", &kFormStyle, "fsNormal"},
    {"GlassFrame", &kGlassFrameClass, nullptr},
    {"GlassFrame.Enabled", &kBoolean, "False"},
    {"GlassFrame.Left", &kInteger, "0"},
    {"GlassFrame.Top", &kInteger, "0"},
    {"GlassFrame.Right", &kInteger, "0"},
    {"GlassFrame.Bottom", &kInteger, "0"},
    {"GlassFrame.SheetOfGlass", &kBoolean, "False"},
    {"OldCreateOrder", &kBoolean, "False"},
    {"PixelsPerInch", &kInteger, "96"},
    {"Position", &kPosition, "poDesigned"},
    {"Scaled", &kBoolean, "True"},
    {"TextHeight", &kInteger, "13"},
    {"Visible", &kBoolean, "False"},
    {"WindowIsActive", &kBoolean, "False"},
    {"WindowState", &kWindowState, "wsNormal"},
    {"OnActivate", &kEvent, ""},
    {"OnCanResize", &kEvent, ""},
    {"OnCloseQuery", &kEvent, ""},
    {"OnCreate", &kEvent, ""},
    {"OnDestroy", &kEvent, ""},
    {"OnPaint", &kEvent, ""},
    {"OnShow", &kEvent, ""},
};

// Only the mask is new; the rest of a mask edit comes from the edit and input groups in its class
// line.
constexpr PropertySchema kTMaskEditOwn[] = {{"EditMask", &kString, ""}};
constexpr PropertySchema kTRichEditOwn[] = {
    {"HideScrollBars", &kBoolean, "True"},
    {"PlainText", &kBoolean, "False"},
};
// Caption, TabStop and Alignment are given here because the check box does not use the button
// group. State has a third value, cbGrayed, which the Boolean Checked cannot express.
constexpr PropertySchema kCheckBoxOwn[] = {
    {"Caption", &kString, ""},
    {"Checked", &kBoolean, "False"},
    {"State", &kCheckBoxState, "cbUnchecked"},
    {"AllowGrayed", &kBoolean, "False"},
    {"Alignment", &kAlignment, "taRightJustify"},
    {"TabStop", &kBoolean, "True"},
    {"WordWrap", &kBoolean, "False"},
};
// TabStop False equals the shared default, so it does not change the value, but it does fix the
// place of TabStop in the flattened list, where the first occurrence counts.
constexpr PropertySchema kRadioButtonOwn[] = {
    {"Caption", &kString, ""},
    {"Checked", &kBoolean, "False"},
    {"Alignment", &kAlignment, "taRightJustify"},
    {"TabStop", &kBoolean, "False"},
    {"WordWrap", &kBoolean, "False"},
};
constexpr PropertySchema kCheckListBoxOwn[] = {
    {"AllowGrayed", &kBoolean, "False"},
    {"Flat", &kBoolean, "True"},
    {"OnClickCheck", &kEvent, ""},
};
// ItemIndex -1 means that no item is selected, since items count from 0. The entries for colour,
// tab stop and OnChange come from the input group.
constexpr PropertySchema kComboBoxOwn[] = {
    {"Items", &kStrings, nullptr},
    {"Text", &kString, ""},
    {"CharCase", &kEditCharCase, "ecNormal"},
    {"DropDownCount", &kInteger, "8"},
    {"ItemHeight", &kInteger, "13"},
    {"ItemIndex", &kInteger, "-1"},
    {"MaxLength", &kInteger, "0"},
    {"Sorted", &kBoolean, "False"},
    {"Style", &kComboBoxStyle, "csDropDown"},
};
// These defaults also serve TFlashFrame, which puts its own group in front to change BevelOuter; a
// new entry here therefore shows up in both classes.
constexpr PropertySchema kPanelOwn[] = {
    {"Caption", &kString, ""},
    {"Alignment", &kAlignment, "taCenter"},
    {"BevelInner", &kPanelBevel, "bvNone"},
    {"BevelOuter", &kPanelBevel, "bvRaised"},
    {"BevelWidth", &kInteger, "1"},
    {"BorderStyle", &kBorderStyle, "bsNone"},
    {"BorderWidth", &kInteger, "0"},
    {"FullRepaint", &kBoolean, "True"},
    {"Locked", &kBoolean, "False"},
};
constexpr PropertySchema kBitBtnOwn[] = {
    {"Kind", &kBitBtnKind, "bkCustom"},
};
// GroupIndex 0 means the button belongs to no group. Down and AllowAllUp matter only for a button
// with a nonzero index, where pressing one releases the others.
constexpr PropertySchema kSpeedButtonOwn[] = {
    {"Caption", &kString, ""},      {"AllowAllUp", &kBoolean, "False"},
    {"Down", &kBoolean, "False"},   {"Flat", &kBoolean, "False"},
    {"GroupIndex", &kInteger, "0"}, {"Transparent", &kBoolean, "True"},
};
// Brush and Pen are nested objects like Font, each with a null entry followed by its dotted
// values.
constexpr PropertySchema kShapeOwn[] = {
    {"Brush", &kBrushClass, nullptr},
    {"Brush.Color", &kColor, "clWhite"},
    {"Brush.Style", &kBrushStyle, "bsSolid"},
    {"Pen", &kPenClass, nullptr},
    {"Pen.Color", &kColor, "clBlack"},
    {"Pen.Style", &kPenStyle, "psSolid"},
    {"Pen.Width", &kInteger, "1"},
    {"Shape", &kShapeType, "stRectangle"},
};
// Shape has the same name as in the shape group but a different type, kBevelShape, so bsBox is
// valid here and stRectangle is not.
constexpr PropertySchema kBevelOwn[] = {
    {"Shape", &kBevelShape, "bsBox"},
    {"Style", &kBevelStyle, "bsLowered"},
};
constexpr PropertySchema kStaticTextOwn[] = {
    {"Caption", &kString, ""},
    {"Alignment", &kAlignment, "taLeftJustify"},
    {"AutoSize", &kBoolean, "True"},
    {"BorderStyle", &kStaticBorderStyle, "sbsNone"},
    {"FocusControl", &kComponentRef, ""},
    {"ShowAccelChar", &kBoolean, "True"},
    {"Transparent", &kBoolean, "True"},
};
// The gauge draws with BackColor and ForeColor. Its class line also includes the font group, so
// Color exists as a separate third colour entry.
constexpr PropertySchema kGaugeOwn[] = {
    {"BackColor", &kColor, "clWhite"}, {"BorderStyle", &kBorderStyle, "bsSingle"},
    {"ForeColor", &kColor, "clBlack"}, {"Kind", &kGaugeKind, "gkHorizontalBar"},
    {"MaxValue", &kInteger, "100"},    {"MinValue", &kInteger, "0"},
    {"Progress", &kInteger, "0"},      {"ShowText", &kBoolean, "True"},
};
// ActivePage holds a component reference, not a page number. OnChange and TabStop are spelled out
// because the class does not include the input group, which would also make its background white.
constexpr PropertySchema kPageControlOwn[] = {
    {"ActivePage", &kComponentRef, ""}, {"MultiLine", &kBoolean, "False"},
    {"Style", &kTabStyle, "tsTabs"},    {"TabPosition", &kTabPosition, "tpTop"},
    {"TabStop", &kBoolean, "True"},     {"OnChange", &kEvent, ""},
};
constexpr PropertySchema kTabSheetOwn[] = {
    {"Caption", &kString, ""},
    {"ImageIndex", &kInteger, "0"},
    {"PageIndex", &kInteger, "0"},
    {"TabVisible", &kBoolean, "True"},
};
// Position is an integer here, whereas the form's Position is an enumeration. TabStop and OnChange
// are own entries because the class leaves out the input group and with it the colour entries.
constexpr PropertySchema kTrackBarOwn[] = {
    {"Frequency", &kInteger, "1"},
    {"LineSize", &kInteger, "1"},
    {"Max", &kInteger, "10"},
    {"Min", &kInteger, "0"},
    {"Orientation", &kTrackBarOrientation, "trHorizontal"},
    {"PageSize", &kInteger, "2"},
    {"Position", &kInteger, "0"},
    {"SelEnd", &kInteger, "0"},
    {"SelStart", &kInteger, "0"},
    {"ThumbLength", &kInteger, "20"},
    {"TickMarks", &kTickMark, "tmBottomRight"},
    {"TickStyle", &kTickStyle, "tsAuto"},
    {"TabStop", &kBoolean, "True"},
    {"OnChange", &kEvent, ""},
};
// With these defaults the bar covers 0 to 100 in steps of 10, so ten steps fill it.
constexpr PropertySchema kProgressBarOwn[] = {
    {"Max", &kInteger, "100"},
    {"Min", &kInteger, "0"},
    {"Orientation", &kProgressBarOrientation, "pbHorizontal"},
    {"Position", &kInteger, "0"},
    {"Smooth", &kBoolean, "False"},
    {"Step", &kInteger, "10"},
};
// Associate is a reference to another component in the form, written as its name; empty means
// none.
constexpr PropertySchema kUpDownOwn[] = {
    {"AlignButton", &kUDAlignButton, "udRight"},
    {"ArrowKeys", &kBoolean, "True"},
    {"Associate", &kComponentRef, ""},
    {"Increment", &kInteger, "1"},
    {"Max", &kInteger, "100"},
    {"Min", &kInteger, "0"},
    {"Orientation", &kUDOrientation, "udVertical"},
    {"Position", &kInteger, "0"},
    {"Thousands", &kBoolean, "True"},
    {"Wrap", &kBoolean, "False"},
};
// Frames count from 1. Zero is a marker in two places: StopFrame 0 means the last frame and
// Repetitions 0 means repeat without end.
constexpr PropertySchema kAnimateOwn[] = {
    {"Active", &kBoolean, "False"},        {"Center", &kBoolean, "True"},
    {"CommonAVI", &kCommonAVI, "aviNone"}, {"FileName", &kString, ""},
    {"Repetitions", &kInteger, "0"},       {"StartFrame", &kInteger, "1"},
    {"StopFrame", &kInteger, "0"},         {"Timers", &kBoolean, "False"},
    {"Transparent", &kBoolean, "True"},
};
// The nodes have no textual default: Items is an object entry, and its contents are binary entries
// under two names, Items.Data and Items.NodeData. Images and StateImages are references to other
// components.
constexpr PropertySchema kTreeViewOwn[] = {
    {"Items", &kTreeNodesClass, nullptr},
    {"Items.Data", &kBinary, nullptr},
    {"Items.NodeData", &kBinary, nullptr},
    {"AutoExpand", &kBoolean, "False"},
    {"BorderStyle", &kBorderStyle, "bsSingle"},
    {"HideSelection", &kBoolean, "True"},
    {"Images", &kComponentRef, ""},
    {"Indent", &kInteger, "19"},
    {"ReadOnly", &kBoolean, "False"},
    {"RowSelect", &kBoolean, "False"},
    {"ShowButtons", &kBoolean, "True"},
    {"ShowLines", &kBoolean, "True"},
    {"ShowRoot", &kBoolean, "True"},
    {"SortType", &kSortType, "stNone"},
    {"StateImages", &kComponentRef, ""},
};
// BorderStyle uses a type of its own whose identifiers start with ht, so bsNone and bsSingle are
// not valid values for this class.
constexpr PropertySchema kHtmlViewerOwn[] = {
    {"BorderStyle", &kHtmlBorderStyle, "htFocused"},
    {"DefBackground", &kColor, "clBtnFace"},
    {"DefFontColor", &kColor, "clBtnText"},
    {"DefFontName", &kString, "Times New Roman"},
    {"DefFontSize", &kInteger, "12"},
    {"ScrollBars", &kScrollStyle, "ssBoth"},
    {"OnHotSpotClick", &kEvent, ""},
    {"OnMetaRefresh", &kEvent, ""},
};
// FileType is a set, hence the brackets around its single default member. MultiSelect repeats the
// value of the list group that follows, and as the earlier entry it is the one kept.
constexpr PropertySchema kFileListBoxOwn[] = {
    {"FileEdit", &kComponentRef, ""},   {"FileType", &kFileType, "[ftNormal]"},
    {"Mask", &kString, "*.*"},          {"MultiSelect", &kBoolean, "False"},
    {"ShowGlyphs", &kBoolean, "False"},
};
// Both entries name other components of the form, so their text is empty until a form sets it.
constexpr PropertySchema kDirectoryListBoxOwn[] = {
    {"DirLabel", &kComponentRef, ""},
    {"FileList", &kComponentRef, ""},
};
constexpr PropertySchema kDriveComboBoxOwn[] = {
    {"DirList", &kComponentRef, ""},
    {"TextCase", &kTextCase, "tcLowerCase"},
};
// Filter is a list of pairs separated by bars: the text to show, then the mask. The default is one
// pair, with "All files (*.*)" shown and "*.*" as the mask.
constexpr PropertySchema kFilterComboBoxOwn[] = {
    {"FileList", &kComponentRef, ""},
    {"Filter", &kString, "All files (*.*)|*.*"},
};
// BevelOuter must come before the panel group, which sets bvRaised; in this order the class gets
// bvNone.
constexpr PropertySchema kFlashFrameOwn[] = {
    {"AutoRegisterFlash", &kBoolean, "True"},
    {"AutoScale", &kBoolean, "True"},
    {"AutoSize", &kBoolean, "False"},
    {"BevelOuter", &kPanelBevel, "bvNone"},
    {"Loop", &kBoolean, "False"},
};
constexpr PropertySchema kRzFormShapeOwn[] = {
    {"Picture", &kPictureClass, nullptr},
    {"Picture.Data", &kBinary, nullptr},
    {"Stretch", &kBoolean, "False"},
};
constexpr PropertySchema kRzBmpButtonOwn[] = {
    {"Caption", &kString, ""},
    {"TabStop", &kBoolean, "True"},
};
// Apart from GlassEnabled, these names are translated to the form's own GlassFrame entries by
// FormPropertyShown, so a renamed entry must be renamed there as well.
constexpr PropertySchema kVistaGlassOwn[] = {
    {"GlassBottom", &kInteger, "0"}, {"GlassEnabled", &kBoolean, "False"},
    {"GlassLeft", &kInteger, "0"},   {"GlassRight", &kInteger, "0"},
    {"GlassTop", &kInteger, "0"},    {"SheetofGlass", &kBoolean, "False"},
};
constexpr PropertySchema kGlowLabelOwn[] = {
    {"Glow", &kBoolean, "False"},
    {"GlowSize", &kInteger, "10"},
};
// Replaces the zero Width and Height of the control group by 32, which requires this group to
// stand first in the class line.
constexpr PropertySchema kAeroPngImageOwn[] = {
    {"PngImage", &kPngClass, nullptr}, {"PngImage.Data", &kBinary, nullptr},
    {"AutoSize", &kBoolean, "False"},  {"Width", &kInteger, "32"},
    {"Height", &kInteger, "32"},
};
constexpr PropertySchema kRFDesignerOwn[] = {
    {"ClearBeforeLoad", &kBoolean, "True"},
};

// ---- Classes ------------------------------------------------------------------------------------

// A class: its groups (own entries first) and its schema.
#define QEX_CLASS(var, name, base, ...)          \
  constexpr Group var##Groups[] = {__VA_ARGS__}; \
  constexpr ClassSchema var { name, base, var##Groups }

// Windowed controls with a font (W), graphic controls with a font (P), and without (G).
#define QEX_W kWinControlProps, kControlProps, kFontProps, kComponentProps
// Within these macros no property name occurs twice, so their inner order affects only the order
// of the flattened list. What matters for values is that a class puts its own groups ahead of the
// macro.
#define QEX_P kControlProps, kFontProps, kComponentProps
// Windowed classes without a font, such as TTrackBar, write kWinControlProps in front of this
// macro.
#define QEX_G kControlProps, kComponentProps

// The form's own group sets Visible to False and comes first, so the True from the control group
// is ignored. The class is left out of both lookup lists below and is reached through
// FormClassSchema.
QEX_CLASS(kTPoolTemplate, "TPoolTemplate", nullptr, kFormOwn, QEX_P);
QEX_CLASS(kTLabel, "TLabel", nullptr, kLabelProps, QEX_P);
// Shows the override at work: Color is clWindow from the input group although the font group says
// clBtnFace, and TabStop is True although the windowed group says False.
QEX_CLASS(kTEdit, "TEdit", nullptr, kEditProps, kInputProps, QEX_W);
QEX_CLASS(kTMemo, "TMemo", nullptr, kMemoProps, kInputProps, QEX_W);
QEX_CLASS(kTButton, "TButton", nullptr, kButtonProps, QEX_W);
QEX_CLASS(kTRzCheckBox, "TRzCheckBox", nullptr, kCheckBoxOwn, QEX_W);
QEX_CLASS(kTRzRadioButton, "TRzRadioButton", nullptr, kRadioButtonOwn, QEX_W);
QEX_CLASS(kTListBox, "TListBox", nullptr, kListProps, kInputProps, QEX_W);
QEX_CLASS(kTComboBox, "TComboBox", nullptr, kComboBoxOwn, kInputProps, QEX_W);
QEX_CLASS(kTGroupBox, "TGroupBox", nullptr, kCaptionProps, QEX_W);
QEX_CLASS(kTPanel, "TPanel", nullptr, kPanelOwn, QEX_W);
// The base name serves only the ancestry test. It does not bring in any properties, so the button
// group has to be listed again here; a group added to TButton must be added to this line by hand.
QEX_CLASS(kTBitBtn, "TBitBtn", "TButton", kBitBtnOwn, kGlyphProps, kButtonProps, QEX_W);
QEX_CLASS(kTSpeedButton, "TSpeedButton", nullptr, kSpeedButtonOwn, kGlyphProps, QEX_P);
QEX_CLASS(kTMaskEdit, "TMaskEdit", nullptr, kTMaskEditOwn, kEditProps, kInputProps, QEX_W);
QEX_CLASS(kTImage, "TImage", nullptr, kPictureProps, QEX_G);
QEX_CLASS(kTShape, "TShape", nullptr, kShapeOwn, QEX_G);
QEX_CLASS(kTBevel, "TBevel", nullptr, kBevelOwn, QEX_G);
QEX_CLASS(kTStaticText, "TStaticText", nullptr, kStaticTextOwn, QEX_W);
QEX_CLASS(kTGauge, "TGauge", nullptr, kGaugeOwn, QEX_P);
QEX_CLASS(kTPageControl, "TPageControl", nullptr, kPageControlOwn, QEX_W);
QEX_CLASS(kTTabSheet, "TTabSheet", nullptr, kTabSheetOwn, QEX_W);
QEX_CLASS(kTRichEdit, "TRichEdit", nullptr, kTRichEditOwn, kMemoProps, kInputProps, QEX_W);
// Uses the windowed group without the font group, so neither Font nor Color is published for it.
QEX_CLASS(kTTrackBar, "TTrackBar", nullptr, kTrackBarOwn, kWinControlProps, QEX_G);
QEX_CLASS(kTProgressBar, "TProgressBar", nullptr, kProgressBarOwn, kWinControlProps, QEX_G);
QEX_CLASS(kTUpDown, "TUpDown", nullptr, kUpDownOwn, kWinControlProps, QEX_G);
QEX_CLASS(kTAnimate, "TAnimate", nullptr, kAnimateOwn, kWinControlProps, QEX_G);
QEX_CLASS(kTCheckListBox, "TCheckListBox", nullptr, kCheckListBoxOwn, kListProps, kInputProps,
          QEX_W);
QEX_CLASS(kTTreeView, "TTreeView", nullptr, kTreeViewOwn, kInputProps, QEX_W);
QEX_CLASS(kTHTMLViewer, "THTMLViewer", nullptr, kHtmlViewerOwn, QEX_W);
QEX_CLASS(kTFileListBox, "TFileListBox", nullptr, kFileListBoxOwn, kListProps, kInputProps, QEX_W);
QEX_CLASS(kTDirectoryListBox, "TDirectoryListBox", nullptr, kDirectoryListBoxOwn, kInputProps,
          QEX_W);
// Takes the input group but not the combo box group, so Items, Style and ItemIndex are not
// published for this class.
QEX_CLASS(kTDriveComboBox, "TDriveComboBox", nullptr, kDriveComboBoxOwn, kInputProps, QEX_W);
QEX_CLASS(kTFilterComboBox, "TFilterComboBox", nullptr, kFilterComboBoxOwn, kInputProps, QEX_W);
QEX_CLASS(kTPTShellTree, "TPTShellTree", nullptr, kInputProps, QEX_W);
QEX_CLASS(kTPTShellList, "TPTShellList", nullptr, kShellListOwn, kInputProps, QEX_W);
QEX_CLASS(kTPTShellCombo, "TPTShellCombo", nullptr, kInputProps, QEX_W);
// Counts as a TPanel in InheritsFrom, and repeats the panel's groups after its own for the same
// reason as TBitBtn.
QEX_CLASS(kTFlashFrame, "TFlashFrame", "TPanel", kFlashFrameOwn, kPanelOwn, QEX_W);
QEX_CLASS(kTRzFormShape, "TRzFormShape", nullptr, kRzFormShapeOwn, QEX_G);
QEX_CLASS(kTRzBmpButton, "TRzBmpButton", nullptr, kRzBmpButtonOwn, QEX_W);
// Has no position, size or events: besides its own entries it publishes just Name and Tag.
QEX_CLASS(kTVistaGlass, "TVistaGlass", nullptr, kVistaGlassOwn, kComponentProps);
QEX_CLASS(kTGlowLabel, "TGlowLabel", nullptr, kGlowLabelOwn, kLabelProps, QEX_P);
QEX_CLASS(kTAeroButton, "TAeroButton", "TButton", kButtonProps, QEX_W);
QEX_CLASS(kTAeroPngImage, "TAeroPngImage", nullptr, kAeroPngImageOwn, QEX_G);
QEX_CLASS(kTAeroPngButton, "TAeroPngButton", nullptr, kPngButtonProps, kWinControlProps, QEX_G);
// Publishes the same properties as its base, TAeroPngButton; only the name and the ancestry
// differ.
QEX_CLASS(kTAeroBackButton, "TAeroBackButton", "TAeroPngButton", kPngButtonProps, kWinControlProps,
          QEX_G);
QEX_CLASS(kTRFDesigner, "TRFDesigner", nullptr, kRFDesignerOwn, kComponentProps);
QEX_CLASS(kTShellResources, "TShellResources", nullptr, kComponentProps);

#undef QEX_CLASS
#undef QEX_W
#undef QEX_P
#undef QEX_G

// A class declared above cannot be found by name until it is listed here or in the host list. Base
// names are resolved through the same lookup, so a class used as a base has to be listed too, as
// TButton, TPanel and TAeroPngButton are. The order does not affect a lookup, because the names
// differ, but RegisteredClasses exposes it.
constexpr const ClassSchema* kRegistered[] = {
    &kTLabel,         &kTEdit,           &kTMemo,           &kTButton,        &kTRzCheckBox,
    &kTRzRadioButton, &kTListBox,        &kTComboBox,       &kTGroupBox,      &kTPanel,
    &kTBitBtn,        &kTSpeedButton,    &kTMaskEdit,       &kTImage,         &kTShape,
    &kTBevel,         &kTStaticText,     &kTGauge,          &kTPageControl,   &kTTabSheet,
    &kTRichEdit,      &kTTrackBar,       &kTProgressBar,    &kTUpDown,        &kTAnimate,
    &kTCheckListBox,  &kTTreeView,       &kTHTMLViewer,     &kTFileListBox,   &kTDirectoryListBox,
    &kTDriveComboBox, &kTFilterComboBox, &kTPTShellTree,    &kTPTShellList,   &kTPTShellCombo,
    &kTFlashFrame,    &kTRzFormShape,    &kTRzBmpButton,    &kTVistaGlass,    &kTGlowLabel,
    &kTAeroButton,    &kTAeroPngImage,   &kTAeroBackButton, &kTAeroPngButton,
};

// Classes of the host form's own components, which a dialog file may also name.
constexpr const ClassSchema* kHostComponentClasses[] = {&kTRFDesigner, &kTShellResources};

// Only names are kept here, not functions. A new handler must be added to this list, or
// FindPoolTemplateHandler returns null for it.
constexpr const char* kHandlerNames[] = {
    "MaskEdit1KeyUp",
    "Memo1Change",
    "RichEdit1Change",
    "FormCreate",
    "Label1Click",
    "GlowLabel1Click",
    "Edit1Change",
    "RzBmpButton1Click",
    "Button1Click",
    "CheckBox1Click",
    "RadioButton1Click",
    "ListBox1Click",
    "ComboBox1Click",
    "ComboBox1Change",
    "BitBtn1Click",
    "SpeedButton1Click",
    "MaskEdit1Change",
    "Image1Click",
    "Shape1MouseUp",
    "TrackBar1Change",
    "CheckListBox1Click",
    "CheckListBox1ClickCheck",
    "TreeView1Change",
    "TreeView1MouseUp",
    "TreeView1KeyUp",
    "FileListBox1Change",
    "DirectoryListBox1Change",
    "DriveComboBox1Change",
    "PTShellTree1Change",
    "PTShellList1Change",
    "PTShellCombo1Change",
    "PTShellList1FolderChanged",
    "FormDestroy",
    "Timer1Timer",
    "MetaTimerTimer",
    "FormShow",
    "htmlLite1HotSpotClick",
    "htmlLite1MetaRefresh",
    "FormCloseQuery",
    "FormPaint",
    "AeroButton1Click",
    "AeroPngButton1Click",
    "AeroBackButton1Click",
    "FormCanResize",
    "FormMouseDown",
};

}  // namespace

// Returns the one static object, so its address may be kept and compared.
const ClassSchema& FormClassSchema() { return kTPoolTemplate; }

// Compares names without regard to ASCII case, so "tedit" finds TEdit. An unknown name gives null,
// and so does "TPoolTemplate", which is in neither list.
const ClassSchema* FindClassSchema(std::string_view class_name) {
  for (const ClassSchema* schema : kRegistered) {
    if (SameTextAscii(schema->name, class_name)) return schema;
  }
  // The host classes are kept apart so that they can be found by name here without appearing in
  // RegisteredClasses.
  for (const ClassSchema* schema : kHostComponentClasses) {
    if (SameTextAscii(schema->name, class_name)) return schema;
  }
  return nullptr;
}

// Leaves out the form class and the two host component classes, so this is not the full set of
// names that FindClassSchema accepts.
std::span<const ClassSchema* const> RegisteredClasses() { return kRegistered; }

std::span<const char* const> PoolTemplateHandlers() { return kHandlerNames; }

// Returns the table's spelling, not the caller's: "formshow" gives "FormShow". The pointer refers
// to a string literal and outlives the argument. Null means the name is not in the list.
const char* FindPoolTemplateHandler(std::string_view name) {
  for (const char* handler : kHandlerNames) {
    if (SameTextAscii(handler, name)) return handler;
  }
  return nullptr;
}

// Starts with the class itself, so every class inherits from its own name. For TAeroBackButton the
// walk visits TAeroBackButton and TAeroPngButton, then ends. VCL ancestors that have no schema
// here, such as TControl, give false.
bool InheritsFrom(const ClassSchema& schema, std::string_view ancestor) {
  for (const ClassSchema* current = &schema; current != nullptr;) {
    if (SameTextAscii(current->name, ancestor)) return true;
    // The base is stored as a name and looked up at each step. A base that is not listed ends the
    // walk like a missing one, and a cycle of bases would never end, so the chains must stay free
    // of cycles.
    current = current->base ? FindClassSchema(current->base) : nullptr;
  }
  return false;
}

// Flattens the groups in order and keeps the first entry for each name, ignoring ASCII case. For
// TEdit the TabStop from the input group, True, is kept and the one from the windowed group,
// False, is skipped. The result points to the entries instead of copying them, so the schema's
// groups must outlive it.
std::vector<const PropertySchema*> PublishedProperties(const ClassSchema& schema) {
  std::vector<const PropertySchema*> properties;
  for (const Group& group : schema.groups) {
    for (const PropertySchema& property : group) {
      bool seen = false;
      for (const PropertySchema* earlier : properties) {
        // Scans what has been collected so far, which also catches a repeat within a single group.
        // The cost grows with the square of the number of properties in the class.
        if (SameTextAscii(earlier->name, property.name)) seen = true;
      }
      if (!seen) properties.push_back(&property);
    }
  }
  return properties;
}

// Maps a property of TVistaGlass to the form property that stands for it: "GlassTop" gives
// "GlassFrame.Top". Null means there is no such counterpart, which is the answer for every other
// class and for entries like Name or GlassEnabled.
const char* FormPropertyShown(const ClassSchema& schema, std::string_view property) {
  static constexpr std::pair<const char*, const char*> kGlassFrame[] = {
      {"GlassLeft", "GlassFrame.Left"},
      {"GlassTop", "GlassFrame.Top"},
      {"GlassRight", "GlassFrame.Right"},
      {"GlassBottom", "GlassFrame.Bottom"},
      {"SheetofGlass", "GlassFrame.SheetOfGlass"}};
  // Compares addresses, not names, so the caller must pass the schema obtained from the lookup; a
  // copy of it would not match.
  if (&schema != &kTVistaGlass) return nullptr;
  for (const auto& [own, frame] : kGlassFrame) {
    if (SameTextAscii(own, property)) return frame;
  }
  return nullptr;
}

}  // namespace qex
